<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_GB">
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
        <translation>Активность</translation>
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
</TS>
