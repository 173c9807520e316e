<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_GB">
<context>
    <name>harlix::BatteryTimerDialog</name>
    <message>
        <source>Akb max timer set</source>
        <translation>Установка таймера АКБ</translation>
    </message>
    <message>
        <source>Battery activation timer</source>
        <translation>Таймер активации от АКБ</translation>
    </message>
    <message>
        <source>MAXIMUM battery timer :</source>
        <translation>МАКС. таймер АКБ :</translation>
    </message>
    <message>
        <source>Current  battery timer :</source>
        <translation>Текущий таймер АКБ :</translation>
    </message>
    <message>
        <source>&quot;0&quot; - timer disabled</source>
        <translation>&quot;0&quot; - выключен</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>harlix::CardEditor</name>
    <message>
        <source>PROXY 1 ID  </source>
        <translation>ID PROXY 1  </translation>
    </message>
    <message>
        <source>Clear proxy1</source>
        <translation>Очистить PROXY1</translation>
    </message>
    <message>
        <source>Clear ALL PROXY1 card?</source>
        <translation>Очистить ВСЕ карты PROXY1?</translation>
    </message>
    <message>
        <source>Clear warning</source>
        <translation>Очистка карт</translation>
    </message>
    <message>
        <source>Start registration  proxy1</source>
        <translation>Начать регистрацию PROXY1</translation>
    </message>
    <message>
        <source>Start card registration for PROXY1 ?</source>
        <translation>Начать регистрацию карт на PROXY1?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Stop registration  proxy1</source>
        <translation>Остановить регистрацию PROXY1</translation>
    </message>
    <message>
        <source>Stop card registration for PROXY1 ?</source>
        <translation>Остановить регистрацию карт на PROXY1?</translation>
    </message>
    <message>
        <source>PROXY 2 ID  </source>
        <translation>ID PROXY 2  </translation>
    </message>
    <message>
        <source>Clear proxy2</source>
        <translation>Очистить PROXY2</translation>
    </message>
    <message>
        <source>Clear ALL PROXY2 card?</source>
        <translation>Очистить ВСЕ карты PROXY2?</translation>
    </message>
    <message>
        <source>Start registration  proxy2</source>
        <translation>Начать регистрацию PROXY2</translation>
    </message>
    <message>
        <source>Start card registration for PROXY2 ?</source>
        <translation>Начать регистрацию карт на PROXY2?</translation>
    </message>
    <message>
        <source>Stop registration  proxy2</source>
        <translation>Остановить регистрацию PROXY2</translation>
    </message>
    <message>
        <source>Stop card registration for PROXY2 ?</source>
        <translation>Остановить регистрацию карт на PROXY2?</translation>
    </message>
    <message>
        <source>Proxy card editor</source>
        <translation>Редактор бесконтактных карт</translation>
    </message>
    <message>
        <source>Registered  </source>
        <translation>Записано  </translation>
    </message>
    <message>
        <source>cards</source>
        <translation>шт.</translation>
    </message>
    <message>
        <source>Touch card to registration</source>
        <translation>Поднесите карту для регистрации</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Обмен</translation>
    </message>
    <message>
        <source>Registered</source>
        <translation>Записана</translation>
    </message>
</context>
<context>
    <name>harlix::D2xxDriver</name>
    <message>
        <source>FTDI bridge %1 cannot be opened through the D2XX library (status %2): the kernel&apos;s ftdi_sio driver may hold it, or USB access is not allowed (install the udev rule)</source>
        <translation>USB-мост FTDI %1 не открывается через библиотеку D2XX (статус %2): его может занимать драйвер ядра ftdi_sio, или USB-доступ не разрешён (установите правило udev)</translation>
    </message>
    <message>
        <source>FTDI bridge %1 cannot be opened through the D2XX library (status %2, not found): it was unplugged, or its driver is not installed; plug it in again, or install the vendor&apos;s driver for the bridge, and try again</source>
        <translation>USB-мост FTDI %1 не открывается через библиотеку D2XX (статус %2, не найден): он отключён или его драйвер не установлен; подключите его снова и нажмите «Повторить» или установите драйвер производителя для моста</translation>
    </message>
    <message>
        <source>FTDI bridge %1 cannot be opened through the D2XX library (status %2, not opened): another program holds it, such as a terminal program or another harlix; close that program and try again</source>
        <translation>USB-мост FTDI %1 не открывается через библиотеку D2XX (статус %2, не открыт): его занимает другая программа, например терминальная программа или другой harlix; закройте её и нажмите «Повторить»</translation>
    </message>
    <message>
        <source>FTDI bridge %1 cannot be opened through the D2XX library (status %2): unplug the bridge, plug it in again and try again; if that does not help, install the vendor&apos;s driver for the bridge again</source>
        <translation>USB-мост FTDI %1 не открывается через библиотеку D2XX (статус %2): отключите мост, подключите его снова и нажмите «Повторить»; если это не поможет, переустановите драйвер производителя для моста</translation>
    </message>
    <message>
        <source>is incomplete or of another version (%1)</source>
        <translation>неполная или другой версии (%1)</translation>
    </message>
    <message>
        <source>is not installed (%1)</source>
        <translation>не установлена (%1)</translation>
    </message>
</context>
<context>
    <name>harlix::DeviceGroupFoot</name>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источн.</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Пит.</translation>
    </message>
    <message>
        <source>AKB</source>
        <translation>АКБ</translation>
    </message>
</context>
<context>
    <name>harlix::DeviceNotFoundDialog</name>
    <message>
        <source>%1: the bridge opened, but no controller answered</source>
        <translation>%1: мост USB открыт, но контроллер не ответил</translation>
    </message>
    <message>
        <source>Found WRONG version %1. Need version %2</source>
        <translation>Найдена НЕВЕРНАЯ версия %1. Нужна %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>DEVICE NOT FOUND</source>
        <translation>УСТРОЙСТВО НЕ НАЙДЕНО</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>the controller answers, but not to status requests</source>
        <translation>контроллер отвечает, но не на запросы состояния</translation>
    </message>
</context>
<context>
    <name>harlix::EditorDialog</name>
    <message>
        <source>Autoclose</source>
        <translation>Автозакр.</translation>
    </message>
</context>
<context>
    <name>harlix::JournalCsvExport</name>
    <message>
        <source>Export journal</source>
        <translation>Экспорт журнала</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Файлы CSV (*.csv);;Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>harlix::JournalDownload</name>
    <message>
        <source>The journal read was stopped: the controller sent a block starting at record %1, which fits no block of its %2 records; %3</source>
        <translation>Чтение журнала прервано: контроллер передал блок с записи %1, которого нет в журнале из %2 записей; %3</translation>
    </message>
    <message>
        <source>The journal read was interrupted; %1</source>
        <translation>Чтение журнала прервано; %1</translation>
    </message>
    <message>
        <source>The journal read broke off: %1 of %2 records arrived (%3 of %4 blocks); %5</source>
        <translation>Чтение журнала оборвалось: получено записей: %1 из %2 (блоков: %3 из %4); %5</translation>
    </message>
</context>
<context>
    <name>harlix::JournalExport</name>
    <message>
        <source>The file %1 to write is the journal file or the dictionary itself</source>
        <translation>Записываемый файл %1 — это сам файл журнала или словарь событий</translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>Cannot write %1: it is a folder</source>
        <translation>Невозможно записать %1: это папка</translation>
    </message>
    <message>
        <source>Cannot write %1: the folder %2 does not exist</source>
        <translation>Невозможно записать %1: папки %2 нет</translation>
    </message>
    <message>
        <source>Cannot write %1: the folder %2 takes no new file: %3</source>
        <translation>Невозможно записать %1: в папке %2 нельзя создать файл: %3</translation>
    </message>
    <message>
        <source>Cannot write %1: Permission denied</source>
        <translation>Невозможно записать %1: доступ запрещён</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>Невозможно создать %1: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Невозможно записать %1: %2</translation>
    </message>
</context>
<context>
    <name>harlix::JournalModel</name>
    <message>
        <source>Event time</source>
        <translation>Время события</translation>
    </message>
    <message>
        <source>Event description</source>
        <translation>Описание события</translation>
    </message>
</context>
<context>
    <name>harlix::KeypadEditor</name>
    <message>
        <source>Keypad edit mode</source>
        <translation>Редактирование клавиатуры</translation>
    </message>
    <message>
        <source>Current key:</source>
        <translation>Клавиша:</translation>
    </message>
    <message>
        <source>Last key:</source>
        <translation>Прошлая:</translation>
    </message>
    <message>
        <source>Empty code</source>
        <translation>Код не введён</translation>
    </message>
    <message>
        <source>Code 1 entered</source>
        <translation>Введён код 1</translation>
    </message>
    <message>
        <source>Code 2 Entered</source>
        <translation>Введён код 2</translation>
    </message>
    <message>
        <source>Wrong code entered</source>
        <translation>Неверный код</translation>
    </message>
    <message>
        <source>Enter new code</source>
        <translation>Новый код</translation>
    </message>
    <message>
        <source>Set code</source>
        <translation>Установить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Keypad type</source>
        <translation>Тип клавиатуры</translation>
    </message>
    <message>
        <source>Outdoor keypad</source>
        <translation>Наружная клавиатура</translation>
    </message>
    <message>
        <source>Indoor keypad</source>
        <translation>Внутренняя клавиатура</translation>
    </message>
    <message>
        <source>Door timeout (to guard) </source>
        <translation>Задержка двери (до охраны) </translation>
    </message>
    <message>
        <source>Door timeout (to activate) </source>
        <translation>Задержка двери (до активации) </translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Set code 1</source>
        <translation>Уст. код 1</translation>
    </message>
    <message>
        <source>Set code 2</source>
        <translation>Уст. код 2</translation>
    </message>
    <message>
        <source>Set code %1 to &lt;%2&gt; ?</source>
        <translation>Установить код %1: &lt;%2&gt;?</translation>
    </message>
    <message>
        <source>Set keyboard type to &lt;Indoor&gt;, &quot;go to guard&quot; timer to &lt;%1&gt;, &quot;do activation&quot; timer to &lt;%2&gt; second?</source>
        <translation>Установить: тип клавиатуры &lt;Внутренняя&gt;, задержка &quot;до охраны&quot; &lt;%1&gt; с, задержка &quot;до активации&quot; &lt;%2&gt; с?</translation>
    </message>
    <message>
        <source>Set keyboard type to &lt;Outdoor&gt;, &quot;go to guard&quot; timer to &lt;%1&gt;, &quot;do activation&quot; timer to &lt;%2&gt; second?</source>
        <translation>Установить: тип клавиатуры &lt;Наружная&gt;, задержка &quot;до охраны&quot; &lt;%1&gt; с, задержка &quot;до активации&quot; &lt;%2&gt; с?</translation>
    </message>
</context>
<context>
    <name>harlix::LoginDialog</name>
    <message>
        <source>Access control</source>
        <translation>Контроль доступа</translation>
    </message>
    <message>
        <source>Device %1</source>
        <translation>Контроллер %1</translation>
    </message>
    <message>
        <source>Mode: %1</source>
        <translation>Режим: %1</translation>
    </message>
    <message>
        <source>Unauthorized access</source>
        <translation>Доступ не авторизован</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Reset password</source>
        <translation>Сбросить пароль</translation>
    </message>
</context>
<context>
    <name>harlix::MainWindow</name>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>AKB work</source>
        <translation>Работа АКБ</translation>
    </message>
    <message>
        <source>LOG</source>
        <translation>ЖУРНАЛ</translation>
    </message>
    <message>
        <source>CLOCK</source>
        <translation>ЧАСЫ</translation>
    </message>
    <message>
        <source>KEYPAD</source>
        <translation>КЛАВИАТ.</translation>
    </message>
    <message>
        <source>PW Lock</source>
        <translation>Замок</translation>
    </message>
    <message>
        <source>RESERV1</source>
        <translation>РЕЗЕРВ1</translation>
    </message>
    <message>
        <source>RESERV2</source>
        <translation>РЕЗЕРВ2</translation>
    </message>
    <message>
        <source>RESERV3</source>
        <translation>РЕЗЕРВ3</translation>
    </message>
    <message>
        <source>PW Key</source>
        <translation>Ключ</translation>
    </message>
    <message>
        <source>Fan ON</source>
        <translation>Вент. вкл</translation>
    </message>
    <message>
        <source>RESERV6</source>
        <translation>РЕЗЕРВ6</translation>
    </message>
    <message>
        <source>Charged</source>
        <translation>Заряжен</translation>
    </message>
    <message>
        <source>Destroyed</source>
        <translation>Уничтожен</translation>
    </message>
    <message>
        <source>Destroy OK</source>
        <translation>Уничт. ОК</translation>
    </message>
    <message>
        <source>Charger ON</source>
        <translation>Заряд вкл.</translation>
    </message>
    <message>
        <source>Charg ERR</source>
        <translation>Ош. заряда</translation>
    </message>
    <message>
        <source>DISCH ERR</source>
        <translation>Ош. разряда</translation>
    </message>
    <message>
        <source>Stop ERR</source>
        <translation>Ош. стопа</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источн.</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>Питание</translation>
    </message>
    <message>
        <source>Export to CSV…</source>
        <translation>Экспорт в CSV…</translation>
    </message>
    <message>
        <source>Service report…</source>
        <translation>Сервисный отчёт…</translation>
    </message>
    <message>
        <source>Not Found!</source>
        <translation>Не найден!</translation>
    </message>
    <message>
        <source>%1 found!</source>
        <translation>%1 найден!</translation>
    </message>
    <message>
        <source>Get log (%1)</source>
        <translation>Журнал (%1)</translation>
    </message>
    <message>
        <source>Battery time:  %1h %2m</source>
        <translation>Время АКБ:  %1 ч %2 мин</translation>
    </message>
    <message>
        <source>Start        </source>
        <translation>Старт        </translation>
    </message>
    <message>
        <source>Test          </source>
        <translation>Тест          </translation>
    </message>
    <message>
        <source>Vtl guard     </source>
        <translation>Охрана устр.  </translation>
    </message>
    <message>
        <source>Door guard    </source>
        <translation>Охрана стойки </translation>
    </message>
    <message>
        <source>Room protect  </source>
        <translation>Охрана помещ. </translation>
    </message>
    <message>
        <source>Activated     </source>
        <translation>Активирован   </translation>
    </message>
    <message>
        <source>Door prot(BD) </source>
        <translation>Охр.двери(BD) </translation>
    </message>
    <message>
        <source>Unknown       </source>
        <translation>Неизвестен    </translation>
    </message>
    <message>
        <source>SYS COVER</source>
        <translation>КРЫШКА</translation>
    </message>
    <message>
        <source>BATTERY TIME</source>
        <translation>ВРЕМЯ АКБ</translation>
    </message>
    <message>
        <source>BATTERY LOW</source>
        <translation>АКБ РАЗРЯЖЕН</translation>
    </message>
    <message>
        <source>MASTER</source>
        <translation>ВЕДУЩИЙ</translation>
    </message>
    <message>
        <source>SLAVE ACT</source>
        <translation>АКТ. ВЕДОМОГО</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>АКБ</translation>
    </message>
    <message>
        <source>External</source>
        <translation>Внешнее</translation>
    </message>
    <message>
        <source>In port</source>
        <translation>Входы</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>Out port</source>
        <translation>Выходы</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Main Device №1</source>
        <translation>Основное устройство №1</translation>
    </message>
    <message>
        <source>Device №2</source>
        <translation>Устройство №2</translation>
    </message>
    <message>
        <source>Device №3</source>
        <translation>Устройство №3</translation>
    </message>
    <message>
        <source>Device №4</source>
        <translation>Устройство №4</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Battery time</source>
        <translation>Время АКБ</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Не подключено</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устр.</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Прошив.</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>неизвестно</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>Зав. №</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Обмен</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Таймаут</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Заряд</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>Энергия</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Наработка</translation>
    </message>
    <message>
        <source>Mode time</source>
        <translation>Время реж.</translation>
    </message>
    <message>
        <source>Power time</source>
        <translation>Время пит.</translation>
    </message>
    <message>
        <source>FanOn</source>
        <translation>Вент. вкл</translation>
    </message>
    <message>
        <source>FanOff</source>
        <translation>Вент. выкл</translation>
    </message>
    <message>
        <source>ProxyKey</source>
        <translation>Карты</translation>
    </message>
    <message>
        <source>SysInfo</source>
        <translation>Сист. инф.</translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation>Клавиатура</translation>
    </message>
    <message>
        <source>Switch to test</source>
        <translation>В режим «Тест»</translation>
    </message>
    <message>
        <source>Switch to guard device</source>
        <translation>Охрана устройства</translation>
    </message>
    <message>
        <source>Switch to guard rack</source>
        <translation>Охрана стойки</translation>
    </message>
    <message>
        <source>Set RTC</source>
        <translation>Уст. часы</translation>
    </message>
    <message>
        <source>ClearLog</source>
        <translation>Очист.журн.</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Destroy</source>
        <translation>Уничтожить</translation>
    </message>
    <message>
        <source>Get log</source>
        <translation>Читать журнал</translation>
    </message>
    <message>
        <source>Auto reload Log</source>
        <translation>Автозагрузка</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>harlix::ModePage</name>
    <message>
        <source>Destroy from module</source>
        <translation>Уничт. от модуля</translation>
    </message>
    <message>
        <source>Destroy sensor</source>
        <translation>Датчики уничтожения</translation>
    </message>
    <message>
        <source>Mode switch rules</source>
        <translation>Правила смены режима</translation>
    </message>
    <message>
        <source>OUT trigger</source>
        <translation>Выходы OUT</translation>
    </message>
    <message>
        <source>Mode name : %1</source>
        <translation>Название режима : %1</translation>
    </message>
    <message>
        <source>Switch to Mode </source>
        <translation>В режим </translation>
    </message>
</context>
<context>
    <name>harlix::OnceOnlyCheck</name>
    <message>
        <source>it is not activated</source>
        <translation>он не активирован</translation>
    </message>
    <message>
        <source>it was activated already before</source>
        <translation>он был активирован ещё до команды</translation>
    </message>
    <message>
        <source>it is activated now</source>
        <translation>теперь он активирован</translation>
    </message>
    <message>
        <source>1 record</source>
        <translation>1 запись</translation>
    </message>
    <message numerus="yes">
        <source>%1 records</source>
        <translation>
            <numerusform>%1 запись</numerusform>
            <numerusform>%1 записи</numerusform>
            <numerusform>%1 записей</numerusform>
        </translation>
    </message>
    <message>
        <source>its journal is empty</source>
        <translation>его журнал пуст</translation>
    </message>
    <message>
        <source>its journal holds %1; the count before is not known</source>
        <translation>в его журнале %1; сколько было до команды, неизвестно</translation>
    </message>
    <message>
        <source>its journal holds %1, %2 before</source>
        <translation>в его журнале %1, до команды было %2</translation>
    </message>
    <message>
        <source>%1: new events and a clearing would look the same</source>
        <translation>%1: новые события и очистка выглядели бы одинаково</translation>
    </message>
    <message>
        <source>the controller locked its USB link, as a new password does</source>
        <translation>контроллер закрыл USB-доступ, как после смены пароля</translation>
    </message>
    <message>
        <source>its USB link is still open</source>
        <translation>USB-доступ к нему всё ещё открыт</translation>
    </message>
    <message>
        <source>serial number %1, %2, firmware %3</source>
        <translation>серийный номер %1, %2, прошивка %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>its state does not show it</source>
        <translation>по его состоянию этого не видно</translation>
    </message>
    <message>
        <source>The controller did not confirm %1, but its state shows that it ran (%2). It was not sent again.</source>
        <translation>Контроллер не подтвердил команду %1, но по его состоянию она выполнена (%2). Повторно она не отправлялась.</translation>
    </message>
    <message>
        <source>The controller did not confirm %1, and its state showed that it did not run (%2). It was sent again.</source>
        <translation>Контроллер не подтвердил команду %1, и по его состоянию она не выполнена (%2). Команда отправлена повторно.</translation>
    </message>
    <message>
        <source>%1 was sent again, as you asked.</source>
        <translation>Команда %1 отправлена повторно, как было запрошено.</translation>
    </message>
    <message>
        <source>The controller did not confirm %1, and its state cannot show whether it ran (%2).
Send %1 again?</source>
        <translation>Контроллер не подтвердил команду %1, и по его состоянию нельзя понять, выполнена ли она (%2).
Отправить команду %1 повторно?</translation>
    </message>
    <message>
        <source>The controller did not confirm %1 and then locked its USB link, so whether it ran cannot be seen. It was not sent again.</source>
        <translation>Контроллер не подтвердил команду %1 и затем закрыл USB-доступ, поэтому неизвестно, выполнена ли она. Повторно она не отправлялась.</translation>
    </message>
    <message>
        <source>The controller did not confirm %1, and whether it ran could not be checked. It was not sent again.</source>
        <translation>Контроллер не подтвердил команду %1, и проверить, выполнена ли она, не удалось. Повторно она не отправлялась.</translation>
    </message>
    <message>
        <source>%1 was not sent: no controller was confirmed for it.</source>
        <translation>Команда %1 не отправлена: она не подтверждена ни для одного контроллера.</translation>
    </message>
    <message>
        <source>The connection to the controller was lost before %1 went out. It was not sent.</source>
        <translation>Связь с контроллером потеряна до отправки команды %1. Команда не отправлена.</translation>
    </message>
    <message>
        <source>The controller that answers now (%1) is not the one %2 was confirmed for (%3). %2 was not sent to it; harlix connects to it as to a new controller.</source>
        <translation>Сейчас отвечает другой контроллер (%1), а не тот, для которого подтверждена команда %2 (%3). Ему команда %2 не отправлена; harlix подключается к нему как к новому контроллеру.</translation>
    </message>
    <message>
        <source> Whether %1 ran on the controller it was confirmed for is not known: it did not confirm it.</source>
        <translation> Выполнена ли команда %1 на контроллере, для которого она подтверждена, неизвестно: он её не подтвердил.</translation>
    </message>
    <message>
        <source>The connection was lost before the controller confirmed %1; the controller found now (%2) is not the one it was confirmed for (%3). Whether %1 ran there is not known, and it was not sent again.</source>
        <translation>Связь потеряна до того, как контроллер подтвердил команду %1; найденный сейчас контроллер (%2) — не тот, для которого она подтверждена (%3). Выполнена ли там команда %1, неизвестно; повторно она не отправлялась.</translation>
    </message>
</context>
<context>
    <name>harlix::OpenQuestion</name>
    <message>
        <source>The connection to the controller was lost while the question was open; nothing was sent.</source>
        <translation>Связь с контроллером потеряна, пока вопрос был открыт; ничего не отправлено.</translation>
    </message>
</context>
<context>
    <name>harlix::OperatorCommands</name>
    <message>
        <source>Switch device mode?</source>
        <translation>Переключить режим устройства?</translation>
    </message>
    <message>
        <source>Set device clock to local PC time?</source>
        <translation>Установить часы устройства по времени компьютера?</translation>
    </message>
    <message>
        <source>Clear hardware log?</source>
        <translation>Очистить журнал контроллера?</translation>
    </message>
    <message>
        <source>Do activation?</source>
        <translation>Выполнить активацию?</translation>
    </message>
    <message>
        <source>Set new password?</source>
        <translation>Установить новый пароль?</translation>
    </message>
    <message>
        <source>Send the factory command &quot;%1&quot; (0x%2) to the controller?</source>
        <translation>Отправить контроллеру заводскую команду «%1» (0x%2)?</translation>
    </message>
</context>
<context>
    <name>harlix::PasswordChangeDialog</name>
    <message>
        <source>Set new password</source>
        <translation>Установка нового пароля</translation>
    </message>
    <message>
        <source>Set NEW password</source>
        <translation>Установка НОВОГО пароля</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Текущий пароль</translation>
    </message>
    <message>
        <source>Enter NEW password (6..10  english/digital symbol)</source>
        <translation>Введите НОВЫЙ пароль (6..10  лат. букв и цифр)</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Repeat New Password</source>
        <translation>Повтор нового пароля</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Set New password</source>
        <translation>Установить пароль</translation>
    </message>
</context>
<context>
    <name>harlix::Program</name>
    <message>
        <source>The trace could not be written, tracing stopped: %1</source>
        <translation>Трассировку записать не удалось, трассировка остановлена: %1</translation>
    </message>
</context>
<context>
    <name>harlix::SerialDriver</name>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 занят другой программой</translation>
    </message>
    <message>
        <source>No such device: %1</source>
        <translation>Нет такого устройства: %1</translation>
    </message>
    <message>
        <source>Permission denied on %1: add your user to the dialout group (then log in again), or install the udev rule</source>
        <translation>Нет доступа к %1: добавьте своего пользователя в группу dialout (и войдите в систему снова) или установите правило udev</translation>
    </message>
    <message>
        <source>%1 is blocked by the lock file %2 of process %3, which no longer runs: remove that file</source>
        <translation>%1 заблокирован файлом блокировки %2 процесса %3, который уже не работает: удалите этот файл</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 не открывается: %2</translation>
    </message>
</context>
<context>
    <name>harlix::ServiceReport</name>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>the controller did not answer</source>
        <translation>контроллер не ответил</translation>
    </message>
    <message>
        <source>on</source>
        <translation>вкл</translation>
    </message>
    <message>
        <source>off</source>
        <translation>выкл</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 д</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>the controller&apos;s clock agrees with the computer&apos;s (within 1 s)</source>
        <translation>часы контроллера совпадают с часами компьютера (в пределах 1 с)</translation>
    </message>
    <message>
        <source>the controller&apos;s clock is %1 ahead of the computer&apos;s</source>
        <translation>часы контроллера спешат на %1 относительно часов компьютера</translation>
    </message>
    <message>
        <source>the controller&apos;s clock is %1 behind the computer&apos;s</source>
        <translation>часы контроллера отстают на %1 от часов компьютера</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Контроллер</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>%1 (type %2)</source>
        <translation>%1 (тип %2)</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Прошивка</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Controller&apos;s clock</source>
        <translation>Часы контроллера</translation>
    </message>
    <message>
        <source>Computer&apos;s clock</source>
        <translation>Часы компьютера</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Разница</translation>
    </message>
    <message>
        <source>no valid date (%1)</source>
        <translation>нет верной даты (%1)</translation>
    </message>
    <message>
        <source>Work time</source>
        <translation>Время работы</translation>
    </message>
    <message>
        <source>Mode time</source>
        <translation>Время в режиме</translation>
    </message>
    <message>
        <source>Power time</source>
        <translation>Время под питанием</translation>
    </message>
    <message>
        <source>Guard mode</source>
        <translation>Режим охраны</translation>
    </message>
    <message>
        <source>Power source</source>
        <translation>Источник питания</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Аккумулятор</translation>
    </message>
    <message>
        <source>Battery time</source>
        <translation>Время работы от АКБ</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>Trigger source</source>
        <translation>Источник срабатывания</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Модули</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Сост.</translation>
    </message>
    <message>
        <source>In port</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Out port</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Колонка</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Bus address</source>
        <translation>Адрес шины</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Таймаут</translation>
    </message>
    <message>
        <source>Charge</source>
        <translation>Заряд</translation>
    </message>
    <message>
        <source>States</source>
        <translation>Состояния</translation>
    </message>
    <message>
        <source>State at the time of the report</source>
        <translation>Состояние на момент отчёта</translation>
    </message>
    <message>
        <source>Main Device №1</source>
        <translation>Основное устройство №1</translation>
    </message>
    <message>
        <source>Device №%1</source>
        <translation>Устройство №%1</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Не подключено.</translation>
    </message>
    <message>
        <source>not received</source>
        <translation>не получено</translation>
    </message>
    <message>
        <source>No service</source>
        <translation>Обслуживания не было</translation>
    </message>
    <message>
        <source>Invalid date %1</source>
        <translation>Неверная дата %1</translation>
    </message>
    <message>
        <source>Rules of the guard modes</source>
        <translation>Правила режимов охраны</translation>
    </message>
    <message>
        <source>Mode %1: %2</source>
        <translation>Режим %1: %2</translation>
    </message>
    <message>
        <source>Not received.</source>
        <translation>Не получено.</translation>
    </message>
    <message>
        <source>Destroy from module</source>
        <translation>Уничтожение от модуля</translation>
    </message>
    <message>
        <source>Destroy sensor, first column</source>
        <translation>Датчик уничтожения, первая колонка</translation>
    </message>
    <message>
        <source>Destroy sensor, second column</source>
        <translation>Датчик уничтожения, вторая колонка</translation>
    </message>
    <message>
        <source>Switch rule %1, to mode %2</source>
        <translation>Правило перехода %1, в режим %2</translation>
    </message>
    <message>
        <source>OUT trigger</source>
        <translation>Срабатывание OUT</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>System information</source>
        <translation>Системная информация</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>Версия аппаратуры</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Версия прошивки</translation>
    </message>
    <message>
        <source>Firmware date</source>
        <translation>Дата прошивки</translation>
    </message>
    <message>
        <source>Production date</source>
        <translation>Дата производства</translation>
    </message>
    <message>
        <source>Last service date</source>
        <translation>Дата последнего обслуживания</translation>
    </message>
    <message>
        <source>Total activations</source>
        <translation>Всего активаций</translation>
    </message>
    <message>
        <source>Max log size, records</source>
        <translation>Наибольший размер журнала, записей</translation>
    </message>
    <message>
        <source> (at most %1 h)</source>
        <translation> (не более %1 ч)</translation>
    </message>
    <message>
        <source> (at most %1 h; it cannot be set)</source>
        <translation> (не более %1 ч; установить нельзя)</translation>
    </message>
    <message>
        <source>Destroy by battery timer</source>
        <translation>Уничтожение по таймеру АКБ</translation>
    </message>
    <message>
        <source>Keypad type</source>
        <translation>Тип клавиатуры</translation>
    </message>
    <message>
        <source>Time to close door, s</source>
        <translation>Время на закрытие двери, с</translation>
    </message>
    <message>
        <source>Delay before destroy after open door, s</source>
        <translation>Задержка уничтожения после открытия двери, с</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>The controller&apos;s journal is empty.</source>
        <translation>Журнал контроллера пуст.</translation>
    </message>
    <message>
        <source>%1 records, the first of %2, the last of %3 (the controller&apos;s clock).</source>
        <translation>Записей: %1, первая от %2, последняя от %3 (по часам контроллера).</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Записей</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>События</translation>
    </message>
    <message>
        <source>Event time</source>
        <translation>Время события</translation>
    </message>
    <message>
        <source>Event description</source>
        <translation>Описание события</translation>
    </message>
    <message>
        <source>Records, oldest first</source>
        <translation>Записи, от старых к новым</translation>
    </message>
    <message>
        <source>Service report: %1, serial number %2</source>
        <translation>Сервисный отчёт: %1, серийный номер %2</translation>
    </message>
    <message>
        <source>Service report · %1 · serial number %2</source>
        <translation>Сервисный отчёт · %1 · серийный номер %2</translation>
    </message>
    <message>
        <source>Made %1 by harlix %2</source>
        <translation>Составлен %1 программой harlix %2</translation>
    </message>
    <message>
        <source>Service report</source>
        <translation>Сервисный отчёт</translation>
    </message>
    <message>
        <source>Made</source>
        <translation>Составлен</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Программа</translation>
    </message>
    <message>
        <source>Read through</source>
        <translation>Прочитан через</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>no report was written.</source>
        <translation>отчёт не записан.</translation>
    </message>
    <message>
        <source>The controller&apos;s identity reply was cut short; %1</source>
        <translation>Ответ контроллера на запрос идентификации пришёл не полностью; %1</translation>
    </message>
    <message>
        <source>The controller&apos;s status reply was cut short; %1</source>
        <translation>Ответ контроллера о состоянии пришёл не полностью; %1</translation>
    </message>
    <message>
        <source>The controller reports %1 journal records; at most %2 can be read; %3</source>
        <translation>В журнале контроллера записей: %1, а прочитать можно не более %2; %3</translation>
    </message>
</context>
<context>
    <name>harlix::ServiceReportAction</name>
    <message>
        <source>The controller stopped answering (%1 requests in a row without a reply); no report was written.</source>
        <translation>Контроллер перестал отвечать (запросов подряд без ответа: %1); отчёт не записан.</translation>
    </message>
    <message>
        <source>The controller locked its USB link while the report was read; no report was written. Log in again, then make the report.</source>
        <translation>Контроллер заблокировал USB-доступ во время чтения отчёта; отчёт не записан. Выполните вход снова, затем сформируйте отчёт.</translation>
    </message>
    <message>
        <source>Service report</source>
        <translation>Сервисный отчёт</translation>
    </message>
    <message>
        <source>Reading the controller…</source>
        <translation>Опрос контроллера…</translation>
    </message>
    <message>
        <source>Reading the journal: %1 of %2 records</source>
        <translation>Чтение журнала: записей %1 из %2</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>Файлы PDF (*.pdf);;Все файлы (*)</translation>
    </message>
    <message>
        <source>No controller answers now; the service report is read from one.</source>
        <translation>Сейчас не отвечает ни один контроллер, а сервисный отчёт читается с контроллера.</translation>
    </message>
    <message>
        <source>Writing the report…</source>
        <translation>Запись отчёта…</translation>
    </message>
</context>
<context>
    <name>harlix::SystemInfoDialog</name>
    <message>
        <source>Hardware info</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <source>Firmware setup</source>
        <translation>Настройки прошивки</translation>
    </message>
    <message>
        <source>Hardware config</source>
        <translation>Конфигурация устройства</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Откл.</translation>
    </message>
    <message>
        <source>Device :</source>
        <translation>Устройство :</translation>
    </message>
    <message>
        <source>Serial number :</source>
        <translation>Серийный номер :</translation>
    </message>
    <message>
        <source>Hardware version :</source>
        <translation>Версия аппаратуры :</translation>
    </message>
    <message>
        <source>Firmware version :</source>
        <translation>Версия прошивки :</translation>
    </message>
    <message>
        <source>Firmware Date :</source>
        <translation>Дата прошивки :</translation>
    </message>
    <message>
        <source>Production date :</source>
        <translation>Дата изготовления :</translation>
    </message>
    <message>
        <source>Last service date:</source>
        <translation>Дата обслуживания:</translation>
    </message>
    <message>
        <source>Destroy by Battery timer, hour:</source>
        <translation>Уничтожение по таймеру АКБ, ч:</translation>
    </message>
    <message>
        <source>Keypad type:</source>
        <translation>Тип клавиатуры:</translation>
    </message>
    <message>
        <source>Time to close door, sec:</source>
        <translation>Время на закрытие двери, с:</translation>
    </message>
    <message>
        <source>Delay before destroy after open door, sec:</source>
        <translation>Задержка уничтож. после откр. двери, с:</translation>
    </message>
    <message>
        <source>Total activation :</source>
        <translation>Всего активаций :</translation>
    </message>
    <message>
        <source>Max log size, records :</source>
        <translation>Журнал, записей :</translation>
    </message>
    <message>
        <source>SysInfo</source>
        <translation>Системная информация</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>Режим %1</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Уст.</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Обмен</translation>
    </message>
    <message>
        <source>Autoclose</source>
        <translation>Автозакр.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>harlix::SystemInfoTexts</name>
    <message>
        <source>Invalid date %1</source>
        <translation>Неверная дата %1</translation>
    </message>
    <message>
        <source>Inside</source>
        <translation>Внутр.</translation>
    </message>
    <message>
        <source>Outside</source>
        <translation>Наруж.</translation>
    </message>
    <message>
        <source>No service</source>
        <translation>Не обслуживался</translation>
    </message>
    <message>
        <source>Incomplete reply from the controller: %1 of %2 bytes</source>
        <translation>Неполный ответ контроллера: %1 из %2 байт</translation>
    </message>
</context>
<context>
    <name>harlix::UsbPort</name>
    <message>
        <source> - Invalid handle...</source>
        <translation> - Неверный дескриптор...</translation>
    </message>
    <message>
        <source> - Device not found...</source>
        <translation> - Устройство не найдено...</translation>
    </message>
    <message>
        <source> - Device not opened...</source>
        <translation> - Устройство не открыто...</translation>
    </message>
    <message>
        <source> - General IO error...</source>
        <translation> - Ошибка ввода-вывода...</translation>
    </message>
    <message>
        <source> - Insufficient resources...</source>
        <translation> - Недостаточно ресурсов...</translation>
    </message>
    <message>
        <source> - Invalid parameter...</source>
        <translation> - Неверный параметр...</translation>
    </message>
    <message>
        <source> - Invalid baud rate...</source>
        <translation> - Неверная скорость обмена...</translation>
    </message>
    <message>
        <source> Device not opened for erase...</source>
        <translation> Устройство не открыто для стирания...</translation>
    </message>
    <message>
        <source> Device not opened for write...</source>
        <translation> Устройство не открыто для записи...</translation>
    </message>
    <message>
        <source> - Failed to write...</source>
        <translation> - Ошибка записи...</translation>
    </message>
    <message>
        <source> - EEPROM read failed...</source>
        <translation> - Ошибка чтения EEPROM...</translation>
    </message>
    <message>
        <source> - EEPROM write failed...</source>
        <translation> - Ошибка записи EEPROM...</translation>
    </message>
    <message>
        <source> - EEPROM erase failed...</source>
        <translation> - Ошибка стирания EEPROM...</translation>
    </message>
    <message>
        <source> - EEPROM not present...</source>
        <translation> - EEPROM отсутствует...</translation>
    </message>
    <message>
        <source> - EEPROM not programmed...</source>
        <translation> - EEPROM не запрограммирована...</translation>
    </message>
    <message>
        <source> - Invalid arguments...</source>
        <translation> - Неверные аргументы...</translation>
    </message>
    <message>
        <source> - Other error ...</source>
        <translation> - Другая ошибка ...</translation>
    </message>
    <message>
        <source> - Unknown status %1...</source>
        <translation> - Неизвестный статус %1...</translation>
    </message>
</context>
<context>
    <name>harlix::UserPrompts</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>harlix::Win32SerialDriver</name>
    <message>
        <source>%1 is in use by another program</source>
        <translation>%1 занят другой программой</translation>
    </message>
    <message>
        <source>No such device: %1</source>
        <translation>Нет такого устройства: %1</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 не открывается: %2</translation>
    </message>
    <message>
        <source>The vendor&apos;s D2XX library ftd2xx.dll %1, and no COM port of an FTDI bridge is there: install the vendor&apos;s driver for the bridge, or name a port with --port COMn</source>
        <translation>Библиотека D2XX производителя ftd2xx.dll %1, и COM-порта USB-моста FTDI нет: установите драйвер производителя для моста или укажите порт: --port COMn</translation>
    </message>
    <message>
        <source>%1 (the vendor&apos;s D2XX library ftd2xx.dll %2, so its COM port was tried)</source>
        <translation>%1 (библиотека D2XX производителя ftd2xx.dll %2, поэтому опробован COM-порт моста)</translation>
    </message>
</context>
<context>
    <name>harlix::password_message</name>
    <message>
        <source>Reset password to default?</source>
        <translation>Сбросить пароль на заводской?</translation>
    </message>
    <message>
        <source>The controller did not confirm the password reset, and it was not sent again. Log in with the factory password; press &quot;Reset password&quot; again only if it is refused.</source>
        <translation>Контроллер не подтвердил сброс пароля; повторно сброс не отправлялся. Войдите с заводским паролем; нажмите «Сбросить пароль» ещё раз, только если он не подойдёт.</translation>
    </message>
    <message>
        <source>The controller did not answer; the password reset was not sent.</source>
        <translation>Контроллер не ответил; сброс пароля не отправлен.</translation>
    </message>
</context>
</TS>
