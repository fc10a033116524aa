<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>airduel::panorama::ReplayView</name>
    <message>
        <source>Трехмерный вид недоступен: для него нужен OpenGL, а его здесь нет (платформа «%1»).
Испытание все равно проводится: его исход и журнал пусков — справа.</source>
        <translation>No 3D view: it needs OpenGL, which this session lacks (platform “%1”).
The trial runs all the same: its outcome and the launch log are on the right.</translation>
    </message>
    <message>
        <source>Дальность</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>Высота</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Поперечное смещение</source>
        <translation>Sideways offset</translation>
    </message>
    <message>
        <source>Поражение</source>
        <translation>Hit</translation>
    </message>
</context>
<context>
    <name>airduel::panorama::ViewerWindow</name>
    <message>
        <source>ЗРУ и ее ракеты</source>
        <translation>battery and its missiles</translation>
    </message>
    <message>
        <source>самолет и его ракеты</source>
        <translation>aircraft and its missiles</translation>
    </message>
    <message>
        <source>поражение</source>
        <translation>hit</translation>
    </message>
    <message>
        <source>пораженная сторона</source>
        <translation>side destroyed</translation>
    </message>
    <message>
        <source>путь самолета</source>
        <translation>aircraft&apos;s path</translation>
    </message>
    <message>
        <source>Зерно — целое число от 0 до 18446744073709551615</source>
        <translation>The seed is a whole number from 0 to 18446744073709551615</translation>
    </message>
    <message>
        <source>Панорама</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Открыть...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Провести испытание заново с этим зерном</source>
        <translation>Run the trial again with this seed</translation>
    </message>
    <message>
        <source>Новое испытание</source>
        <translation>New trial</translation>
    </message>
    <message>
        <source>Провести испытание с новым зерном от часов</source>
        <translation>Run a trial with a new seed from the clock</translation>
    </message>
    <message>
        <source>Пустить или приостановить показ</source>
        <translation>Play or pause the replay</translation>
    </message>
    <message>
        <source>Время показа: перетащите, чтобы перейти к любому моменту</source>
        <translation>Replay time: drag to go to any moment</translation>
    </message>
    <message>
        <source>Скорость показа: в %1 раз быстрее обычной</source>
        <translation>Replay speed: %1 times the normal speed</translation>
    </message>
    <message>
        <source>Сначала стреляет ЗРУ, затем самолет, что бы ни сделала ЗРУ: поэтому и сбитый самолет выпускает свои ракеты.</source>
        <translation>The battery fires first, then the aircraft, whatever the battery did: so even an aircraft already hit fires its missiles.</translation>
    </message>
    <message>
        <source>Журнал пусков:</source>
        <translation>Launch log:</translation>
    </message>
    <message>
        <source>Нет сценария: откройте файл (Файл → Открыть...)</source>
        <translation>No scenario: open a file (File → Open...)</translation>
    </message>
    <message>
        <source>Панорама — дуэль батареи ПВО и самолета</source>
        <translation>Panorama — air defence battery versus aircraft</translation>
    </message>
    <message>
        <source>Текущая папка: %1.</source>
        <translation>Current folder: %1.</translation>
    </message>
    <message>
        <source>Показ прежнего сценария продолжается.</source>
        <translation>The previous scenario is still shown.</translation>
    </message>
    <message>
        <source>Откройте файл сценария: Файл → Открыть...</source>
        <translation>Open a scenario file: File → Open...</translation>
    </message>
    <message>
        <source>Открыть файл сценария</source>
        <translation>Open a scenario file</translation>
    </message>
    <message>
        <source>Файлы сценария (*.dat);;Все файлы (*)</source>
        <translation>Scenario files (*.dat);;All files (*)</translation>
    </message>
    <message>
        <source>Испытание не удалось провести: %1</source>
        <translation>The trial could not be run: %1</translation>
    </message>
    <message numerus="yes">
        <source>Испытание прервано после %n пусков: %1</source>
        <translation>
            <numerusform>The trial stopped after %n launch: %1</numerusform>
            <numerusform>The trial stopped after %n launches: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Испытание прервано ошибкой</source>
        <translation>The trial was stopped by an error</translation>
    </message>
    <message>
        <source>Исход — когда закончатся полеты ракет (t = %1)</source>
        <translation>Outcome — once the missiles&apos; flights end (t = %1)</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Пуск</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>t = %1 из %2; дальность %3</source>
        <translation>t = %1 of %2; range %3</translation>
    </message>
</context>
</TS>
