<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>airduel::ChartWindow</name>
    <message>
        <source>Диаграмма результатов испытаний</source>
        <translation>Chart of the trial results</translation>
    </message>
    <message>
        <source>%1 испытаний</source>
        <translation>%1 trials</translation>
    </message>
    <message>
        <source>Точное ожидаемое значение</source>
        <translation>Exact expected value</translation>
    </message>
    <message>
        <source>Доля испытаний, %</source>
        <translation>Share of trials, %</translation>
    </message>
    <message>
        <source>Масштаб по данным</source>
        <translation>Scale to the data</translation>
    </message>
    <message>
        <source>Ось долей до самого высокого столбца, а не от 0 до 100 %</source>
        <translation>The share axis up to the tallest bar rather than from 0 to 100 %</translation>
    </message>
    <message>
        <source>Доля исходов в сериях испытаний</source>
        <translation>Share of outcomes in the trial series</translation>
    </message>
    <message>
        <source>Результаты устарели: поля главного окна изменены, нажмите «Вычислить»</source>
        <translation>Results out of date: the main window's fields have changed; press Calculate</translation>
    </message>
</context>
<context>
    <name>airduel::ExactFigures</name>
    <message>
        <source>Точного значения нет: серия может завершиться ошибкой (вероятность ошибки к концу серии %1)</source>
        <translation>No exact figure: the series can end in an error (probability of an error by the end of the series %1)</translation>
    </message>
    <message>
        <source>Точное значение неизвестно: последовательность времен поражения не замкнулась</source>
        <translation>Exact figure unknown: the sequence of hit times did not close</translation>
    </message>
    <message>
        <source>Точное ожидаемое значение: %1</source>
        <translation>Exact expected value: %1</translation>
    </message>
</context>
<context>
    <name>airduel::HandoutReport</name>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf);;Все файлы (*)</source>
        <translation>PDF documents (*.pdf);;All files (*)</translation>
    </message>
    <message>
        <source>Отчёт airduel</source>
        <translation>airduel report</translation>
    </message>
    <message>
        <source>Печать отчёта</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Отчёт PDF…</source>
        <translation>PDF report…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
</context>
<context>
    <name>airduel::MainWindow</name>
    <message>
        <source>Скорость самолета</source>
        <translation>Aircraft speed</translation>
    </message>
    <message>
        <source>Интервал м/у пусками ракет</source>
        <translation>Interval between launches</translation>
    </message>
    <message>
        <source>Кол-во ракет в боекомплекте</source>
        <translation>Missiles carried</translation>
    </message>
    <message>
        <source>Мак дальность полета ракеты</source>
        <translation>Max. missile range</translation>
    </message>
    <message>
        <source>Мак-ая дальность полета рак.</source>
        <translation>Max. missile range</translation>
    </message>
    <message>
        <source>  Имитация модели отражения воздушной атаки батареей ПВО</source>
        <translation>  Air defence battery repelling an air attack: a simulation</translation>
    </message>
    <message>
        <source>Кол-во испытаний</source>
        <translation>Trials</translation>
    </message>
    <message>
        <source>Характериситки самолета:</source>
        <translation>Aircraft:</translation>
    </message>
    <message>
        <source>Характеристики ЗРУ:</source>
        <translation>Battery:</translation>
    </message>
    <message>
        <source>Результаты испытаний:</source>
        <translation>Trial results:</translation>
    </message>
    <message>
        <source>Вычислить</source>
        <translation>Calculate</translation>
    </message>
    <message>
        <source>3D модель</source>
        <translation>3D model</translation>
    </message>
    <message>
        <source>Диаграмма результатов</source>
        <translation>Results chart</translation>
    </message>
    <message>
        <source>Результаты испытаний</source>
        <translation>Trial results</translation>
    </message>
    <message>
        <source>Заставка: летчик в кабине и два реактивных самолета</source>
        <translation>Splash picture: a pilot in the cockpit and two jet aircraft</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Начать вычисления</source>
        <translation>Start calculating</translation>
    </message>
    <message>
        <source>Диаграмма в отдельном окне</source>
        <translation>Chart in a separate window</translation>
    </message>
    <message>
        <source>Открыть сценарий…</source>
        <translation>Open scenario…</translation>
    </message>
    <message>
        <source>Сохранить сценарий…</source>
        <translation>Save scenario…</translation>
    </message>
    <message>
        <source>Сохранить отчёт (PDF)…</source>
        <translation>Save report (PDF)…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Исследование</source>
        <translation>&amp;Study</translation>
    </message>
    <message>
        <source>Зависимость от параметра…</source>
        <translation>Dependence on a parameter…</translation>
    </message>
    <message>
        <source>Сравнение с точным расчётом…</source>
        <translation>Comparison with the exact figures…</translation>
    </message>
    <message>
        <source>Сходимость…</source>
        <translation>Convergence…</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Задание на выполнение КП</source>
        <translation>Coursework assignment</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Копировать всё</source>
        <translation>Copy all</translation>
    </message>
    <message>
        <source>Сохранить как CSV…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>95 % доверительный интервал: %1–%2 %</source>
        <translation>95 % confidence interval: %1–%2 %</translation>
    </message>
    <message>
        <source>Результаты устарели: они для %1. Нажмите «Вычислить».</source>
        <translation>Results out of date: they are for %1. Press Calculate.</translation>
    </message>
    <message>
        <source>Результаты получены для исходных данных: %1.</source>
        <translation>Results obtained for the inputs: %1.</translation>
    </message>
</context>
<context>
    <name>airduel::ResultsCsv</name>
    <message>
        <source>Сохранить результаты как CSV</source>
        <translation>Save the results as CSV</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
</context>
<context>
    <name>airduel::RunInputs</name>
    <message>
        <source>, расчёт № %1</source>
        <translation>, calculation %1</translation>
    </message>
    <message>
        <source>самолёт: скорость %1, интервал %2, ракет %3, дальность %4; ЗРУ: интервал %5, ракет %6, дальность %7; зерно %8</source>
        <translation>aircraft: speed %1, interval %2, missiles %3, range %4; battery: interval %5, missiles %6, range %7; seed %8</translation>
    </message>
    <message>
        <source>%1; зерно %2</source>
        <translation>%1; seed %2</translation>
    </message>
    <message>
        <source>Зерно генератора случайных чисел: %1</source>
        <translation>Random number generator seed: %1</translation>
    </message>
    <message>
        <source>; расчёт № %1 с этим зерном</source>
        <translation>; calculation %1 with this seed</translation>
    </message>
</context>
<context>
    <name>airduel::ScenarioFiles</name>
    <message>
        <source>Сценарии (*.dat);;Все файлы (*)</source>
        <translation>Scenarios (*.dat);;All files (*)</translation>
    </message>
    <message>
        <source>Открыть сценарий</source>
        <translation>Open a scenario</translation>
    </message>
    <message>
        <source>Сохранить сценарий</source>
        <translation>Save the scenario</translation>
    </message>
</context>
<context>
    <name>airduel::StudyExport</name>
    <message>
        <source>Не удалось записать файл «%1»: %2.</source>
        <translation>Could not write the file “%1”: %2.</translation>
    </message>
</context>
<context>
    <name>airduel::UncountedLine</name>
    <message>
        <source>Почему?</source>
        <translation>Why?</translation>
    </message>
</context>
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
