// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a system call failed, in Russian, for messages such as "Не удалось запустить
// программу просмотра Panorama: <reason>.": a lower-case phrase without a full stop, the
// same whatever language the C library speaks.

#include <string>

namespace airduel {

// The reason for an errno value; values without a phrase of their own give
// "системная ошибка <number>".
std::string systemErrorText(int err);

}  // namespace airduel
