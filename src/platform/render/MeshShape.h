// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// Which simple shape a renderer draws; the real meshes come with the content. A cylinder stands
// upright; a coin disc is a short cylinder lying along z, its faces towards +z and -z.
enum class MeshShape { Box, Quad, Sphere, Capsule, Cylinder, CoinDisc };

}  // namespace hr
