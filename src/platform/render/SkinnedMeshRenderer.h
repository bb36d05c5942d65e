// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/MeshRenderer.h"

namespace hr {

// A character body: the same model as a mesh renderer, named apart so that code can look for
// the body among the other renderers of a character.
class SkinnedMeshRenderer final : public Behaviour<SkinnedMeshRenderer, MeshRenderer> {};

}  // namespace hr
