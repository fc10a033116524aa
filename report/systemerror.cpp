// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemerror.h"

#include <cerrno>

namespace airduel {

std::string systemErrorText(int err) {
    switch (err) {
        case ENOENT: return "файл не найден";
        case EACCES: return "доступ запрещён";
        case EPERM: return "операция не разрешена";
        case ENOEXEC: return "файл не является программой, которую можно запустить";
        case EISDIR: return "это папка, а не файл";
        case ENOTDIR: return "часть пути не является папкой";
        case ENOMEM: return "недостаточно памяти";
        case E2BIG: return "слишком длинный список аргументов или окружение";
        case ELOOP: return "слишком много уровней символических ссылок";
        case ENAMETOOLONG: return "слишком длинное имя файла";
        case ETXTBSY: return "файл программы открыт для записи другим процессом";
        case EROFS: return "файловая система доступна только для чтения";
        case ENOSPC: return "нет места на устройстве";
        case EEXIST: return "файл с таким именем уже есть";
        case EMFILE:
        case ENFILE: return "открыто слишком много файлов";
        case EAGAIN: return "системе не хватает ресурсов для нового процесса";
        case EIO: return "ошибка ввода-вывода";
        case ESTALE: return "файл исчез: его удалили или заменили, пока он был открыт";
        case ENXIO:
        case ENODEV: return "нет такого устройства";
        case EFBIG: return "файл превысил допустимый размер";
        case EDQUOT: return "исчерпана дисковая квота";
        case EPIPE: return "читающая программа закрыла канал";
        case EBUSY: return "файл занят другим процессом";
        case EINVAL: return "недопустимый аргумент";
        default: return "системная ошибка " + std::to_string(err);
    }
}

}  // namespace airduel
