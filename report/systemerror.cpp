// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemerror.h"

#include <cerrno>

#include "language/language.h"

namespace airduel {

// Maps an errno value to a phrase in the current language. The code comes in as an argument and
// errno itself is not read, so the caller should save it before another library call overwrites
// it. Cases use the symbolic names because the numbers differ between platforms. Codes without a
// phrase fall to the default, which keeps the number so that the cause can still be looked up.
std::string systemErrorText(int err) {
    switch (err) {
        case ENOENT: return translated("файл не найден");
        // EACCES is usually a matter of file permissions, while EPERM below means the operation
        // needs ownership or a privilege, so the two keep separate phrases.
        case EACCES: return translated("доступ запрещён");
        case EPERM: return translated("операция не разрешена");
        case ENOEXEC: return translated("файл не является программой, которую можно запустить");
        case EISDIR: return translated("это папка, а не файл");
        case ENOTDIR: return translated("часть пути не является папкой");
        case ENOMEM: return translated("недостаточно памяти");
        // The limit covers arguments and environment together, so a short command can still hit it
        // when the environment is large.
        case E2BIG: return translated("слишком длинный список аргументов или окружение");
        case ELOOP: return translated("слишком много уровней символических ссылок");
        case ENAMETOOLONG: return translated("слишком длинное имя файла");
        case ETXTBSY: return translated("файл программы открыт для записи другим процессом");
        case EROFS: return translated("файловая система доступна только для чтения");
        case ENOSPC: return translated("нет места на устройстве");
        case EEXIST: return translated("файл с таким именем уже есть");
        // EMFILE is the limit of this process and ENFILE that of the whole system; the phrase fits
        // both.
        case EMFILE:
        case ENFILE: return translated("открыто слишком много файлов");
        // Worded for starting a process. EWOULDBLOCK has the same value on Linux, so a separate
        // case for it would not compile there.
        case EAGAIN: return translated("системе не хватает ресурсов для нового процесса");
        case EIO: return translated("ошибка ввода-вывода");
        // Typical of network file systems, where the server no longer knows the file behind an
        // open handle.
        case ESTALE: return translated("файл исчез: его удалили или заменили, пока он был открыт");
        case ENXIO:
        case ENODEV: return translated("нет такого устройства");
        case EFBIG: return translated("файл превысил допустимый размер");
        case EDQUOT: return translated("исчерпана дисковая квота");
        // Reaches the caller only where SIGPIPE is ignored, blocked or handled; by default the
        // signal ends the process first.
        case EPIPE: return translated("читающая программа закрыла канал");
        case EBUSY: return translated("файл занят другим процессом");
        case EINVAL: return translated("недопустимый аргумент");
        case EBADF: return translated("дескриптор файла закрыт или не открыт для этой операции");
        case EINTR: return translated("вызов прерван сигналом");
        case EFAULT: return translated("неверный адрес в памяти");
        case ENOTEMPTY: return translated("папка не пуста");
        // A rename or hard link cannot cross file systems; moving such a file takes a copy and a
        // delete.
        case EXDEV: return translated("файлы на разных файловых системах");
        case EMLINK: return translated("слишком много ссылок на файл");
        case ESPIPE: return translated("позиционирование в канале невозможно");
        case ENOTTY: return translated("неподходящая операция для этого устройства");
        case EOVERFLOW: return translated("значение слишком велико для этой операции");
        case ERANGE: return translated("результат вне допустимого диапазона");
        case ENOSYS: return translated("функция не поддерживается системой");
        // Linux gives ENOTSUP this same value, so it is covered here and cannot have its own case.
        case EOPNOTSUPP: return translated("операция не поддерживается");
        case ENOLCK: return translated("нет свободных блокировок файлов");
        case EDEADLK: return translated("взаимная блокировка при доступе к ресурсу");
        case ECHILD: return translated("нет дочернего процесса");
        case ESRCH: return translated("нет такого процесса");
        case ETIMEDOUT: return translated("время ожидания истекло");
        case ECONNRESET: return translated("соединение сброшено другой стороной");
        case ECONNREFUSED: return translated("в соединении отказано");
        case ENOTCONN: return translated("нет соединения");
        case ENETDOWN: return translated("сеть недоступна");
        case ENETUNREACH: return translated("сеть недостижима");
        case EHOSTUNREACH: return translated("узел сети недостижим");
        case ENOLINK: return translated("связь с удалённым ресурсом потеряна");
        // This code and several below, such as EUCLEAN, EREMOTEIO and EKEYEXPIRED, are Linux
        // additions to the POSIX set; a system without them needs these cases guarded.
        case ENOMEDIUM: return translated("в устройстве нет носителя");
        case EUCLEAN: return translated("файловая система повреждена");
        case EREMOTEIO: return translated("ошибка ввода-вывода удалённого устройства");
        case ENOBUFS: return translated("системе не хватает буферов");
        case EILSEQ: return translated("недопустимая последовательность байтов");
        case ECANCELED: return translated("операция отменена");
        case EKEYEXPIRED: return translated("срок действия ключа доступа истёк");
        case ENOTSOCK: return translated("это не сокет");
        // Zero lands here as well, so a call made without an error reads as system error 0, not as
        // success.
        default: return substitute(translated("системная ошибка %1"), {std::to_string(err)});
    }
}

}  // namespace airduel
