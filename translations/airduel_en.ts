<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>RangeCheck</name>
    <message>
        <source>«%1»: можно от %2 до %3, введено %4.</source>
        <translation>“%1”: from %2 to %3 allowed, %4 typed.</translation>
    </message>
</context>
<context>
    <name>airduel::AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>airduel: имитационная модель поединка батареи ПВО и штурмовика</source>
        <translation>airduel: a simulated duel between an air defence battery and an attack aircraft</translation>
    </message>
    <message>
        <source>Для наглядного изображения испытания была создана 3D модель с использование технологии OpenGL.</source>
        <translation>To show a trial visually, a 3D model was built with OpenGL.</translation>
    </message>
    <message>
        <source>Учебная программа по исследованию операций</source>
        <translation>A teaching program in operations research</translation>
    </message>
    <message>
        <source>Версия %1
Зерно генератора случайных чисел: %2</source>
        <translation>Version %1
Random number generator seed: %2</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>airduel::BackgroundJob</name>
    <message>
        <source>Расчёт прерван непредвиденной ошибкой</source>
        <translation>The calculation was stopped by an unexpected error</translation>
    </message>
</context>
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
        <translation>Results out of date: the main window&apos;s fields have changed; press Calculate</translation>
    </message>
</context>
<context>
    <name>airduel::ComparisonWindow</name>
    <message>
        <source>Сравнение с точным расчётом</source>
        <translation>Comparison with the exact figures</translation>
    </message>
    <message>
        <source>Испытаний</source>
        <translation>Trials</translation>
    </message>
    <message>
        <source>Исход</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Estimate</translation>
    </message>
    <message>
        <source>95 % интервал</source>
        <translation>95 % interval</translation>
    </message>
    <message>
        <source>Точное значение</source>
        <translation>Exact value</translation>
    </message>
    <message>
        <source>Разница, ст. ош.</source>
        <translation>Difference, SE</translation>
    </message>
    <message>
        <source>Разница — (оценка − точное значение) / √(p(1 − p)/n), p — точная доля, n — испытаний в серии. Разница больше трех стандартных ошибок выделена.</source>
        <translation>Difference = (estimate − exact value) / √(p(1 − p)/n), where p is the exact share and n the number of trials in the series. A difference of more than three standard errors is highlighted.</translation>
    </message>
    <message>
        <source>Вычислений еще не было: нажмите «Вычислить» в главном окне.</source>
        <translation>No calculation yet: press Calculate in the main window.</translation>
    </message>
    <message>
        <source>Вычисление № %1, зерно %2. Точные значения рассчитаны без испытаний от состояния, в котором это вычисление застало программу%3.</source>
        <translation>Calculation %1, seed %2. The exact figures are computed without trials, from the state in which this calculation found the program%3.</translation>
    </message>
    <message>
        <source> (начальное, как у пакетной программы)</source>
        <translation> (the initial one, as in the batch program)</translation>
    </message>
    <message>
        <source> (после предыдущих вычислений)</source>
        <translation> (after the previous calculations)</translation>
    </message>
    <message>
        <source> Исходные данные: %1.</source>
        <translation> Inputs: %1.</translation>
    </message>
    <message>
        <source> Устарело: поля главного окна изменены.</source>
        <translation> Out of date: the main window&apos;s fields have changed.</translation>
    </message>
    <message>
        <source>Серия %1: %2.</source>
        <translation>Series of %1 trials: %2.</translation>
    </message>
    <message>
        <source>Разница больше трех стандартных ошибок</source>
        <translation>A difference of more than three standard errors</translation>
    </message>
    <message>
        <source>Вычисление прервано ошибкой: показаны законченные серии.</source>
        <translation>The calculation stopped with an error: the finished series are shown.</translation>
    </message>
    <message>
        <source>Точный расчет невозможен: %1.</source>
        <translation>No exact calculation possible: %1.</translation>
    </message>
    <message>
        <source>При очень большом числе испытаний: %1.</source>
        <translation>With a very large number of trials: %1.</translation>
    </message>
    <message>
        <source>Доли при очень большом числе испытаний не определены: %1.</source>
        <translation>The shares of a very long run are unknown: %1.</translation>
    </message>
    <message>
        <source>Доли при очень большом числе испытаний не определены: расчет может прерваться ошибкой.</source>
        <translation>The shares of a very long run are unknown: the run may end in a fault.</translation>
    </message>
</context>
<context>
    <name>airduel::ConvergenceWindow</name>
    <message>
        <source>Зерно &apos;%1&apos; должно быть целым числом от 0 до 18446744073709551615</source>
        <translation>The seed &apos;%1&apos; must be a whole number from 0 to 18446744073709551615</translation>
    </message>
    <message>
        <source>Сходимость</source>
        <translation>Convergence</translation>
    </message>
    <message>
        <source>Сценарий: %1. Одна серия на начальном состоянии.</source>
        <translation>Scenario: %1. One series from the initial state.</translation>
    </message>
    <message>
        <source>Испытаний:</source>
        <translation>Trials:</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Сходимость долей исходов</source>
        <translation>Convergence of the outcome shares</translation>
    </message>
    <message>
        <source>Доля исхода в первых n испытаниях и ее точное ожидаемое значение (пунктир)</source>
        <translation>Share of each outcome in the first n trials and its exact expected value (dashed)</translation>
    </message>
    <message>
        <source>Идут испытания: %1…</source>
        <translation>Running trials: %1…</translation>
    </message>
    <message>
        <source>Прервано после %1 испытаний из %2.</source>
        <translation>Stopped after %1 of %2 trials.</translation>
    </message>
    <message>
        <source>Серия завершилась ошибкой: %1 (показаны первые %2 испытаний).</source>
        <translation>The series ended in an error: %1 (shown up to trial %2).</translation>
    </message>
    <message>
        <source>Готово: %1 испытаний, зерно %2.</source>
        <translation>Done. Trials: %1, seed %2.</translation>
    </message>
    <message>
        <source> Точных значений нет: серия может завершиться ошибкой (вероятность %1).</source>
        <translation> No exact values: the series can end in an error (probability %1).</translation>
    </message>
    <message>
        <source>Число испытаний n</source>
        <translation>Number of trials n</translation>
    </message>
    <message>
        <source>Доля исхода, %</source>
        <translation>Share of the outcome, %</translation>
    </message>
    <message>
        <source> (точно)</source>
        <translation> (exact)</translation>
    </message>
    <message>
        <source>Исходные данные — %1</source>
        <translation>Inputs — %1</translation>
    </message>
</context>
<context>
    <name>airduel::ExactFigures</name>
    <message>
        <source>Точного значения нет: серия может завершиться ошибкой (вероятность ошибки к концу серии %1)</source>
        <translation>No exact figure: the series can end in an error (probability of an error by the end of the series %1)</translation>
    </message>
    <message>
        <source>Точное ожидаемое значение: %1</source>
        <translation>Exact expected value: %1</translation>
    </message>
    <message>
        <source>Точное значение неизвестно: %1</source>
        <translation>The exact value is unknown: %1</translation>
    </message>
</context>
<context>
    <name>airduel::GoalWindow</name>
    <message>
        <source>Отменено.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Подбор параметра</source>
        <translation>Goal seek</translation>
    </message>
    <message>
        <source>Показатель:</source>
        <translation>Measure:</translation>
    </message>
    <message>
        <source>цель:</source>
        <translation>target:</translation>
    </message>
    <message>
        <source>Параметр:</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Подставить</source>
        <translation>Use it</translation>
    </message>
    <message>
        <source>Подставить найденное значение в главное окно</source>
        <translation>Put the value found into the main window</translation>
    </message>
    <message>
        <source>Идет расчет…</source>
        <translation>Working it out…</translation>
    </message>
    <message>
        <source>Подставить %1 в поле «%2» главного окна</source>
        <translation>Put %1 into the main window&apos;s field “%2”</translation>
    </message>
    <message>
        <source>%1, %</source>
        <translation>%1, %</translation>
    </message>
    <message>
        <source>Исходные данные — %1. %2</source>
        <translation>Inputs — %1. %2</translation>
    </message>
    <message>
        <source>Слишком много значений: %1 (можно не больше %2). Сузьте диапазон.</source>
        <translation>Too many values: %1 (at most %2). Narrow the range.</translation>
    </message>
    <message>
        <source>Идет расчет: %1 из %2…</source>
        <translation>Calculating: %1 of %2…</translation>
    </message>
    <message>
        <source>Сценарий: %1</source>
        <translation>Scenario: %1</translation>
    </message>
    <message>
        <source>(поле «%1» главного окна не читается: %2 — ответ дан для прежних значений)</source>
        <translation>(the main window’s field “%1” does not read: %2 — the answer is for the values before)</translation>
    </message>
    <message>
        <source>Цель</source>
        <translation>Goal</translation>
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
    <message>
        <source>Имитация отражения воздушной атаки батареей ПВО</source>
        <translation>Air defence battery repelling an air attack: a simulation</translation>
    </message>
    <message>
        <source>; расчёт № %1 с этим зерном</source>
        <translation>; calculation %1 with this seed</translation>
    </message>
    <message>
        <source>Дата расчёта: %1
Зерно генератора случайных чисел: %2%3 (airduel-cli --seed %2 повторяет первый расчёт окна)</source>
        <translation>Calculated: %1
Random number generator seed: %2%3 (airduel-cli --seed %2 repeats the window&apos;s first calculation)</translation>
    </message>
    <message>
        <source>Исходные данные</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Результаты испытаний</source>
        <translation>Trial results</translation>
    </message>
    <message>
        <source>Расчёт не выполнен.</source>
        <translation>No calculation has been made.</translation>
    </message>
    <message>
        <source>Исход</source>
        <translation>Outcome</translation>
    </message>
    <message>
        <source>Отчёт программы airduel.</source>
        <translation>Report produced by airduel.</translation>
    </message>
    <message>
        <source>Зависимость от параметра</source>
        <translation>Dependence on a parameter</translation>
    </message>
    <message>
        <source>%1 от %2 до %3 (%4 знач.)</source>
        <translation>%1 from %2 to %3 (%4 values)</translation>
    </message>
    <message>
        <source>точный расчёт</source>
        <translation>exact calculation</translation>
    </message>
    <message>
        <source>испытания и точный расчёт</source>
        <translation>trials and exact calculation</translation>
    </message>
    <message>
        <source>испытания</source>
        <translation>trials</translation>
    </message>
    <message>
        <source>Дата расчёта: %1
Исходный сценарий — %2
Меняется: %3
Метод: %4; испытаний в точке: %5%6</source>
        <translation>Calculated: %1
Base scenario: %2
Varied: %3
Method: %4; trials per point: %5%6</translation>
    </message>
    <message>
        <source>; зерно: %1</source>
        <translation>; seed: %1</translation>
    </message>
    <message>
        <source>Точки: доли исходов и их 95 % доверительные интервалы</source>
        <translation>Points: outcome shares with their 95 % confidence intervals</translation>
    </message>
    <message>
        <source>Точки: точные ожидаемые доли исходов</source>
        <translation>Points: exact expected outcome shares</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Параметр %1</source>
        <translation>Parameter %1</translation>
    </message>
    <message>
        <source>параметр %1 — %2</source>
        <translation>parameter %1: %2</translation>
    </message>
    <message>
        <source>Исход %1</source>
        <translation>Outcome %1</translation>
    </message>
    <message>
        <source>ошибка: %1</source>
        <translation>error: %1</translation>
    </message>
    <message>
        <source>Исходы: %1.</source>
        <translation>Outcomes: %1.</translation>
    </message>
    <message>
        <source> Показаны первые %1 точек из %2; все точки — в файле CSV.</source>
        <translation> The first %1 of %2 points are shown; the CSV file holds them all.</translation>
    </message>
    <message>
        <source>Не удалось напечатать отчёт: принтер сообщил об ошибке.</source>
        <translation>Could not print the report: the printer reported an error.</translation>
    </message>
    <message>
        <source>Подбор параметра</source>
        <translation>Goal seek</translation>
    </message>
    <message>
        <source>Дата расчёта: %1
Исходный сценарий — %2
Цель: %3; параметр: %4 от %5 до %6; точный расчёт, испытаний в точке: %7</source>
        <translation>Calculated: %1
Base scenario: %2
Goal: %3; input: %4 from %5 to %6; exact calculation, trials per point: %7</translation>
    </message>
    <message>
        <source>%1, %</source>
        <translation>%1, %</translation>
    </message>
    <message>
        <source>Цель</source>
        <translation>Goal</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Показаны первые %1 точек из %2; все точки — в файле CSV.</source>
        <translation>The first %1 of %2 points are shown; the CSV file holds them all.</translation>
    </message>
    <message>
        <source>Доли исходов, их 95 % доверительные интервалы (по Уилсону) и точные ожидаемые значения</source>
        <translation>Outcome shares, their 95 % confidence intervals (Wilson) and the exact expected values</translation>
    </message>
    <message>
        <source>Испытаний</source>
        <translation>Trials</translation>
    </message>
    <message>
        <source>Доля</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>95 % интервал</source>
        <translation>95 % interval</translation>
    </message>
    <message>
        <source>Точно</source>
        <translation>Exact</translation>
    </message>
    <message>
        <source>z — на сколько стандартных ошибок оценка отличается от точного значения; |z| больше 3 случайно маловероятно.</source>
        <translation>z — how many standard errors the estimate lies from the exact value; |z| above 3 is unlikely by chance.</translation>
    </message>
    <message>
        <source>Чувствительность</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Дата расчёта: %1
Исходный сценарий — %2</source>
        <translation>Calculated: %1
Base scenario — %2</translation>
    </message>
    <message>
        <source>Торнадо</source>
        <translation>Tornado</translation>
    </message>
    <message>
        <source>Вход</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>x − d</source>
        <translation>x − d</translation>
    </message>
    <message>
        <source>x + d</source>
        <translation>x + d</translation>
    </message>
    <message>
        <source>Размах, п. п.</source>
        <translation>Swing, pp</translation>
    </message>
    <message>
        <source>Индексы Соболя</source>
        <translation>Sobol indices</translation>
    </message>
    <message>
        <source>От</source>
        <translation>From</translation>
    </message>
    <message>
        <source>До</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Первого порядка</source>
        <translation>First-order</translation>
    </message>
    <message>
        <source>95 %</source>
        <translation>95 %</translation>
    </message>
    <message>
        <source>Полный</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Не засчитан</source>
        <translation>Not counted</translation>
    </message>
</context>
<context>
    <name>airduel::LanguageMenu</name>
    <message>
        <source>Английские тексты окон не загружены (искали %1): они остаются на русском.</source>
        <translation>The windows&apos; English texts could not be loaded (looked for %1): they stay in Russian.</translation>
    </message>
    <message>
        <source>Английские тексты результатов, отчетов и сообщений не загружены (искали %1): они остаются на русском.</source>
        <translation>The English texts of the results, reports and messages could not be loaded (looked for %1): they stay in Russian.</translation>
    </message>
    <message>
        <source>Русские тексты Qt (меню полей ввода, диалоги файлов) не загружены (искали %1): они остаются на английском.</source>
        <translation>Qt&apos;s Russian texts (the fields&apos; menu, the file dialogs) could not be loaded (looked for %1): they stay in English.</translation>
    </message>
</context>
<context>
    <name>airduel::LaunchError</name>
    <message>
        <source>Не удалось запустить программу просмотра %1: %2</source>
        <translation>Could not start the viewer %1: %2</translation>
    </message>
</context>
<context>
    <name>airduel::MainWindow</name>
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
    <message>
        <source>Точное значение ещё рассчитывается…</source>
        <translation>The exact value is still being worked out…</translation>
    </message>
    <message>
        <source>Выбор языка не сохранится: файл настроек «%1» недоступен для записи.</source>
        <translation>The language choice will not last: the settings file «%1» cannot be written.</translation>
    </message>
    <message>
        <source>Подбор параметра…</source>
        <translation>Goal seek…</translation>
    </message>
    <message>
        <source>Чувствительность…</source>
        <translation>Sensitivity…</translation>
    </message>
    <message>
        <source>Поле «%1» = %2 (из подбора параметра). Нажмите «Вычислить».</source>
        <translation>Field “%1” = %2 (from the goal seek). Press Calculate.</translation>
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
    <name>airduel::RunRow</name>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>airduel::SaveRow</name>
    <message>
        <source>Сохранить график</source>
        <translation>Save the chart</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Рисунок SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Сохранить данные</source>
        <translation>Save the data</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Сохранить PNG…</source>
        <translation>Save PNG…</translation>
    </message>
    <message>
        <source>Сохранить SVG…</source>
        <translation>Save SVG…</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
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
    <name>airduel::SensitivityWindow</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Выберите хотя бы один вход.</source>
        <translation>Choose at least one input.</translation>
    </message>
    <message>
        <source>Зерно — целое число от 0 до 18446744073709551615.</source>
        <translation>The seed is a whole number from 0 to 18446744073709551615.</translation>
    </message>
    <message>
        <source>Чувствительность</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Показатель:</source>
        <translation>Measure:</translation>
    </message>
    <message>
        <source>Точный расчёт, испытаний в серии: %1</source>
        <translation>Exact, trials in a series: %1</translation>
    </message>
    <message>
        <source>Торнадо</source>
        <translation>Tornado</translation>
    </message>
    <message>
        <source>Индексы Соболя</source>
        <translation>Sobol indices</translation>
    </message>
    <message>
        <source>Изменить каждый вход на r =</source>
        <translation>Move each input by r =</translation>
    </message>
    <message>
        <source>или на шаг d =</source>
        <translation>or by a step d =</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Базовых точек N:</source>
        <translation>Base samples N:</translation>
    </message>
    <message>
        <source>Повторных выборок:</source>
        <translation>Bootstrap resamples:</translation>
    </message>
    <message>
        <source>Зерно:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>точек N·(k + 2): %1</source>
        <translation>evaluations N·(k + 2): %1</translation>
    </message>
    <message>
        <source>Рассчитать</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>на шаг %1</source>
        <translation>by a step of %1</translation>
    </message>
    <message>
        <source>на %1 % своего значения</source>
        <translation>by %1 % of its value</translation>
    </message>
    <message>
        <source>Доля %1: каждый вход уменьшен и увеличен %2</source>
        <translation>Share %1: each input lowered and raised %2</translation>
    </message>
    <message>
        <source>Доля %1, %</source>
        <translation>Share %1, %</translation>
    </message>
    <message>
        <source>вход уменьшен</source>
        <translation>input lowered</translation>
    </message>
    <message>
        <source>вход увеличен</source>
        <translation>input raised</translation>
    </message>
    <message>
        <source>исходный сценарий: %1</source>
        <translation>base scenario: %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>при %1: %2</source>
        <translation>at %1: %2</translation>
    </message>
    <message>
        <source>вне диапазона</source>
        <translation>out of range</translation>
    </message>
    <message>
        <source>нет доли</source>
        <translation>no share</translation>
    </message>
    <message>
        <source>Останавливается…</source>
        <translation>Stopping…</translation>
    </message>
    <message>
        <source>Интервалы бутстрепа…</source>
        <translation>Bootstrap intervals…</translation>
    </message>
    <message>
        <source>Рассчитано сценариев: %1 из %2</source>
        <translation>Scenarios worked out: %1 of %2</translation>
    </message>
    <message>
        <source>Расчёт отменён.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Готово.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Индексы Соболя доли %1: N = %2, точек %3, зерно %4</source>
        <translation>Sobol indices of the share %1: N = %2, evaluations %3, seed %4</translation>
    </message>
    <message>
        <source>Индекс</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>первого порядка</source>
        <translation>first-order</translation>
    </message>
    <message>
        <source>полный</source>
        <translation>total</translation>
    </message>
    <message>
        <source>отрезок: 95 % интервал бутстрепа</source>
        <translation>whisker: 95 % bootstrap interval</translation>
    </message>
    <message>
        <source>%1 (%2…%3)</source>
        <translation>%1 (%2…%3)</translation>
    </message>
    <message>
        <source>%1 %2…%3</source>
        <translation>%1 %2…%3</translation>
    </message>
    <message>
        <source>Индексы Соболя доли %1: N = %2, точек %3, повторных выборок %4, зерно %5; точный расчёт, испытаний в серии: %6; диапазоны: %7</source>
        <translation>Sobol indices of the share %1: N = %2, evaluations %3, bootstrap resamples %4, seed %5; exact, trials in a series: %6; ranges: %7</translation>
    </message>
    <message>
        <source>Торнадо доли %1: каждый вход уменьшен и увеличен %2; точный расчёт, испытаний в серии: %3</source>
        <translation>Tornado of the share %1: each input lowered and raised %2; exact, trials in a series: %3</translation>
    </message>
    <message>
        <source>Исходные данные — %1. %2. %3</source>
        <translation>Inputs — %1. %2. %3</translation>
    </message>
    <message>
        <source>Подготовка плана расчёта: %1 %</source>
        <translation>Laying out the design: %1 %</translation>
    </message>
    <message>
        <source>Шаг d</source>
        <translation>Step d</translation>
    </message>
    <message>
        <source>Изменение r</source>
        <translation>Change r</translation>
    </message>
</context>
<context>
    <name>airduel::StudyCurve</name>
    <message>
        <source>Доля исходов, %</source>
        <translation>Share of outcomes, %</translation>
    </message>
    <message>
        <source>Цель: %1 % (%2)</source>
        <translation>Target: %1 % (%2)</translation>
    </message>
</context>
<context>
    <name>airduel::StudyExact</name>
    <message>
        <source>Точный расчет: ошибка: %1</source>
        <translation>Exact calculation: error: %1</translation>
    </message>
    <message>
        <source>Точный расчет:</source>
        <translation>Exact calculation:</translation>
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
    <name>airduel::StudyMap</name>
    <message>
        <source>серые: ошибка</source>
        <translation>grey: error</translation>
    </message>
</context>
<context>
    <name>airduel::StudyWindow</name>
    <message>
        <source>Зависимость от параметра</source>
        <translation>Dependence on a parameter</translation>
    </message>
    <message>
        <source>Исходный сценарий: %1</source>
        <translation>Base scenario: %1</translation>
    </message>
    <message>
        <source>Параметр:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Второй параметр:</source>
        <translation>Second parameter:</translation>
    </message>
    <message>
        <source>от</source>
        <translation>from</translation>
    </message>
    <message>
        <source>до</source>
        <translation>to</translation>
    </message>
    <message>
        <source>шаг</source>
        <translation>step</translation>
    </message>
    <message>
        <source>испытания</source>
        <translation>trials</translation>
    </message>
    <message>
        <source>точный расчёт</source>
        <translation>exact calculation</translation>
    </message>
    <message>
        <source>оба</source>
        <translation>both</translation>
    </message>
    <message>
        <source>Метод:</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>Испытаний в точке:</source>
        <translation>Trials per point:</translation>
    </message>
    <message>
        <source>Построить</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Идет расчет. Точек: %1, испытаний в точке: %2…</source>
        <translation>Calculating. Points: %1, trials per point: %2…</translation>
    </message>
    <message>
        <source>Расчет прерван, готово точек: %1 из %2.</source>
        <translation>Stopped: %1 of %2 points done.</translation>
    </message>
    <message>
        <source>Готово. Точек: %1, испытаний в точке: %2, зерно: %3.</source>
        <translation>Done. Points: %1, trials per point: %2, seed: %3.</translation>
    </message>
    <message>
        <source>Готово. Точек: %1, точный расчет серии из %2 испытаний.</source>
        <translation>Done. Points: %1, exact calculation, trials per series: %2.</translation>
    </message>
    <message>
        <source> С ошибкой: %1 (серым на карте, без линий на графике).</source>
        <translation> Failed: %1 (grey on the map, left out of the lines on the chart).</translation>
    </message>
    <message>
        <source>Доля исхода «%1», %</source>
        <translation>Share of outcome “%1”, %</translation>
    </message>
    <message>
        <source>Точная доля исхода «%1», %</source>
        <translation>Exact share of outcome “%1”, %</translation>
    </message>
    <message>
        <source>не рассчитана</source>
        <translation>not calculated</translation>
    </message>
    <message>
        <source>Испытаний в серии: %1</source>
        <translation>Trials in the series: %1</translation>
    </message>
    <message>
        <source>Ошибка: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Испытаний: %1</source>
        <translation>Trials: %1</translation>
    </message>
    <message>
        <source>Сценарий исследования — %1</source>
        <translation>Study scenario — %1</translation>
    </message>
    <message>
        <source>Зерно &apos;%1&apos; должно быть целым числом от 0 до 18446744073709551615</source>
        <translation>The seed &apos;%1&apos; must be a whole number from 0 to 18446744073709551615</translation>
    </message>
    <message>
        <source>Слишком много точек: %1 (можно не больше %2)</source>
        <translation>Too many points: %1 (at most %2 allowed)</translation>
    </message>
    <message>
        <source>Второй параметр совпадает с первым</source>
        <translation>The second parameter is the same as the first</translation>
    </message>
    <message>
        <source>Показатель:</source>
        <translation>Measure:</translation>
    </message>
    <message>
        <source>Цель:</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>Шкала карты:</source>
        <translation>Map scale:</translation>
    </message>
    <message>
        <source>0–100 %</source>
        <translation>0–100 %</translation>
    </message>
    <message>
        <source>по данным</source>
        <translation>fitted to data</translation>
    </message>
    <message>
        <source>Доля «%1», %</source>
        <translation>Share “%1”, %</translation>
    </message>
    <message>
        <source>Точная доля «%1», %</source>
        <translation>Exact share “%1”, %</translation>
    </message>
    <message>
        <source>Испытаний в точке</source>
        <translation>Trials per point</translation>
    </message>
    <message>
        <source>Цель</source>
        <translation>Goal</translation>
    </message>
</context>
<context>
    <name>airduel::TaskWindow</name>
    <message>
        <source>     Реализация модели отражения воздушной атаки ракетной батареи ПВО.</source>
        <translation>     Implementing a model of an air defence missile battery repelling an air attack.</translation>
    </message>
    <message>
        <source>     Средства противовоздушной обороны (ПВО) предназначены для
защиты войск и важных объектов от ударов с воздуха. Особую
опасность представляют самолеты, действующие на малых и предельно
малых высотах: их поздно обнаруживают радиолокационные
станции, они быстро выходят из зоны обзора и оставляют обороне
считанные секунды на принятие решения. Поэтому в системе ПВО
есть зенитные ракетные комплексы малой дальности,
способные поражать низколетящие цели. Цель обороняющейся
стороны состоит не только в том, чтобы сбить как можно больше
самолетов, но и в том, чтобы сделать любое нападение как можно
более дорогим для противника: каждая атака должна стоить ему
потерь в самолетах, летчиках и боеприпасах, несоразмерных с
ожидаемым результатом. Тогда противник вынужден отказываться
от части ударов или тратить на них значительно больше сил.</source>
        <extracomment>The line breaks keep the Russian layout; a translation needs none, the text wraps at the window&apos;s width.</extracomment>
        <translation>     Air defence exists to protect troops and important installations from attack from the air. Aircraft flying at low and extremely low altitude are a particular threat: radar detects them late, they quickly pass out of its coverage, and they leave the defence only seconds to decide. That is why an air defence system includes short-range surface-to-air missile systems able to engage low-flying targets. The defender&apos;s aim is not only to shoot down as many aircraft as possible but also to make any attack as costly as possible for the enemy: every attack should cost it losses in aircraft, pilots and munitions out of all proportion to what it can hope to achieve. The enemy is then forced to give up some of its strikes or to commit far greater forces to them.</translation>
    </message>
    <message>
        <source>     Однако и сами зенитные ракетные батареи становятся для
нападающего первыми целями: пока они не подавлены, остальные
объекты прикрыты. Атакующий самолет стремится поразить батарею
своими ракетами с большой дальности, не входя в зону ее огня
или находясь в ней как можно меньше времени. Полет на малой
высоте скрывает его от радиолокаторов, а пуск ракет с дальней
границы досягаемости сокращает время, в течение которого
батарея может вести по нему огонь. В таком поединке
преимущество получает нападающий, и задача модели состоит в
том, чтобы оценить вероятности исходов боя при заданных
характеристиках самолета и зенитной ракетной установки.</source>
        <extracomment>The line breaks keep the Russian layout; a translation needs none, the text wraps at the window&apos;s width.</extracomment>
        <translation>     The missile batteries themselves, however, are the attacker&apos;s first targets: as long as they have not been suppressed, everything else they protect stays covered. The attack aircraft tries to hit the battery with its own missiles from long range, staying out of the battery&apos;s engagement zone or inside it for as short a time as possible. Flying low hides it from radar, and launching from the far limit of its missiles&apos; range shortens the time during which the battery can fire at it. In such a duel the attacker has the advantage, and the model&apos;s task is to estimate the probabilities of the engagement&apos;s outcomes for given characteristics of the aircraft and of the surface-to-air missile launcher.</translation>
    </message>
    <message>
        <source>Задание на выполнение КП</source>
        <translation>Coursework assignment</translation>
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
