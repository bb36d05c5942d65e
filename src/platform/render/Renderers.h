// SPDX-License-Identifier: MIT
#pragma once

// The scene-side render components in one include.
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
