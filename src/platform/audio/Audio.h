// SPDX-License-Identifier: MIT
#pragma once

// The audio model in one include.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MasterVolume.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSource.h"
