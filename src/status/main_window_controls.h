#pragma once
// The main window's fixed controls as typed members, each named for what it
// shows or does. Every control keeps its design name as its objectName (the
// string: "Label31", "Button14", "GB_MOD"...), which tests, accessibility and
// screenshots find it by; the table below is the one place where the two
// names stand side by side. Filled once when MainWindow is built; an
// objectName the layout does not create stops the program at that moment, so
// a misspelt control never reaches a click or a status reply.

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace harlix {

// type, member, objectName: every fixed control of MainWindow (the row titles
// beside the device groups are never touched after layout and are left out).
#define HARLIX_MAIN_WINDOW_CONTROLS(X) \
    /* Groups: the indicator grids, "Device ID", "Status". */ \
    X(QGroupBox, inPortGroup, "GroupBox1") \
    X(QGroupBox, attachedDevicesGroup, "GroupBox2") \
    X(QGroupBox, outPortGroup, "GroupBox3") \
    X(QGroupBox, statusGroup, "GroupBox4") \
    X(QGroupBox, deviceIdGroup, "GroupBox5") \
    X(QGroupBox, rowTitleGroup, "GroupBox9") \
    X(QGroupBox, deviceGroup1, "GB_MOD") \
    X(QGroupBox, deviceGroup2, "GB_MOD2") \
    X(QGroupBox, deviceGroup3, "GB_MOD3") \
    X(QGroupBox, deviceGroup4, "GB_MOD4") \
    /* "Disconnected" covers over the further devices' groups. */ \
    X(QLabel, disconnectedCover2, "Paneldis2") \
    X(QLabel, disconnectedCover3, "Paneldis3") \
    X(QLabel, disconnectedCover4, "Paneldis4") \
    /* "Device ID": the connected controller and its clock. */ \
    X(QLabel, foundText, "Label13") \
    X(QLabel, deviceCodeCaption, "Label15") \
    X(QLabel, deviceCodeValue, "Label14") \
    X(QLabel, firmwareCaption, "Label17") \
    X(QLabel, firmwareValue, "Label16") \
    X(QLabel, versionCaption, "Label29") \
    X(QLabel, versionValue, "Label28") \
    X(QLabel, serialCaption, "Label11") \
    X(QLabel, serialValue, "Label18") \
    X(QLabel, deviceClock, "Label31") \
    X(QCheckBox, activityBox, "CheckBox37") \
    /* "Status": the controller's mode, source, power and running times. */ \
    X(QLabel, workTimeCaption, "Label19") \
    X(QLabel, workTimeValue, "Label5") \
    X(QLabel, modeCaption, "Label22") \
    X(QLabel, modeValue, "Label1") \
    X(QLabel, modeTimeCaption, "Label20") \
    X(QLabel, modeTimeValue, "Label7") \
    X(QLabel, sourceCaption, "Label24") \
    X(QLabel, sourceValue, "Label2") \
    X(QLabel, powerCaption, "Label23") \
    X(QLabel, powerValue, "Label3") \
    X(QLabel, powerTimeCaption, "Label21") \
    X(QLabel, powerTimeValue, "Label9") \
    X(QLabel, redLamp, "Label25") \
    X(QLabel, yellowLamp, "Label26") \
    X(QLabel, greenLamp, "Label27") \
    X(QLabel, batteryTime, "Label30") \
    /* Operator buttons. */ \
    X(QPushButton, fanOnButton, "Button2") \
    X(QPushButton, fanOffButton, "Button5") \
    X(QPushButton, cardEditorButton, "Button14") \
    X(QPushButton, systemInfoButton, "Button17") \
    X(QPushButton, keypadButton, "Button1") \
    X(QPushButton, switchToTestButton, "ButSwitch") \
    X(QPushButton, switchToGuardDeviceButton, "Button12") \
    X(QPushButton, switchToGuardRackButton, "Button13") \
    X(QPushButton, setClockButton, "Button10") \
    X(QPushButton, clearLogButton, "Button4") \
    X(QPushButton, newPasswordButton, "Button6") \
    X(QPushButton, destroyButton, "Button7") \
    X(QPushButton, getLogButton, "BitBtn1") \
    X(QCheckBox, autoReloadBox, "CheckBox1") \
    X(QPushButton, exitButton, "Button3") \
    /* Commands kept without being offered; the factory's are shown on request. */ \
    X(QPushButton, powerOnButton, "Button8") \
    X(QPushButton, powerOffButton, "Button9") \
    X(QPushButton, readClockButton, "Button11") \
    X(QPushButton, range0To127Button, "Button15") \
    X(QPushButton, range128To255Button, "Button16") \
    X(QPushButton, setProductionButton, "Button18") \
    X(QPushButton, setServiceButton, "Button19") \
    X(QPushButton, activationClearButton, "Button20") \
    /* Holders of the journal download's diagnostic texts; never shown. */ \
    X(QPushButton, crcCaptionHolder, "Button21") \
    X(QPushButton, lostCaptionHolder, "Button22") \
    X(QPushButton, orderCaptionHolder, "Button23") \
    /* The journal grid and the timers. */ \
    X(QTableView, journalGrid, "DBGrid1") \
    X(QTimer, fadeTimer, "Timer2")

struct MainWindowControls {
#define HARLIX_DECLARE_CONTROL(type, member, objectName) type *member = nullptr;
    HARLIX_MAIN_WINDOW_CONTROLS(HARLIX_DECLARE_CONTROL)
#undef HARLIX_DECLARE_CONTROL
};

} // namespace harlix
