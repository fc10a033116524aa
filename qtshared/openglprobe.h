// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this session can draw with OpenGL: the 3D chart and the viewer's scene need it,
// and crash on platforms without it.

namespace airduel {

bool openGlAvailable();

}  // namespace airduel
