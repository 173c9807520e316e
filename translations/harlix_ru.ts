<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_GB">
<context>
    <name>harlix::MainWindow</name>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AKB work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLOCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KEYPAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PW Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESERV1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESERV2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESERV3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PW Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fan ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESERV6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destroyed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destroy OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charg ERR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DISCH ERR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop ERR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AKB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to CSV…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Service report…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get log (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery time:  %1h %2m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start        </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vtl guard     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Door guard    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Room protect  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activated     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Door prot(BD) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown       </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYS COVER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BATTERY TIME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BATTERY LOW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MASTER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SLAVE ACT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>External</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Device №1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device №2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device №3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device №4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S/N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FanOn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FanOff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ProxyKey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SysInfo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to guard device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch to guard rack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set RTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ClearLog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destroy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto reload Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
