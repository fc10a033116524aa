// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemerror.h"

#include <cerrno>

#include "language/language.h"

namespace airduel {

std::string systemErrorText(int err) {
    switch (err) {
        case ENOENT: return translated("файл не найден");
        case EACCES: return translated("доступ запрещён");
        case EPERM: return translated("операция не разрешена");
        case ENOEXEC: return translated("файл не является программой, которую можно запустить");
        case EISDIR: return translated("это папка, а не файл");
        case ENOTDIR: return translated("часть пути не является папкой");
        case ENOMEM: return translated("недостаточно памяти");
        case E2BIG: return translated("слишком длинный список аргументов или окружение");
        case ELOOP: return translated("слишком много уровней символических ссылок");
        case ENAMETOOLONG: return translated("слишком длинное имя файла");
        case ETXTBSY: return translated("файл программы открыт для записи другим процессом");
        case EROFS: return translated("файловая система доступна только для чтения");
        case ENOSPC: return translated("нет места на устройстве");
        case EEXIST: return translated("файл с таким именем уже есть");
        case EMFILE:
        case ENFILE: return translated("открыто слишком много файлов");
        case EAGAIN: return translated("системе не хватает ресурсов для нового процесса");
        case EIO: return translated("ошибка ввода-вывода");
        case ESTALE: return translated("файл исчез: его удалили или заменили, пока он был открыт");
        case ENXIO:
        case ENODEV: return translated("нет такого устройства");
        case EFBIG: return translated("файл превысил допустимый размер");
        case EDQUOT: return translated("исчерпана дисковая квота");
        case EPIPE: return translated("читающая программа закрыла канал");
        case EBUSY: return translated("файл занят другим процессом");
        case EINVAL: return translated("недопустимый аргумент");
        default: return substitute(translated("системная ошибка %1"), {std::to_string(err)});
    }
}

}  // namespace airduel
