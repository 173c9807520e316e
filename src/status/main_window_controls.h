#pragma once
// The main window's fixed controls as typed members, one per control of the
// window definition, named as there. Filled once when MainWindow is built; a name
// the layout does not create stops the program at that moment, so a
// misspelt control never reaches a click or a status reply.

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace harlix {

// type, name: every fixed control of MainWindow (the row titles beside the
// device groups are never touched after layout and are left out).
#define HARLIX_FORM1_CONTROLS(X) \
    X(QGroupBox, GB_MOD) \
    X(QGroupBox, GB_MOD2) \
    X(QGroupBox, GB_MOD3) \
    X(QGroupBox, GB_MOD4) \
    X(QGroupBox, GroupBox1) \
    X(QGroupBox, GroupBox2) \
    X(QGroupBox, GroupBox3) \
    X(QGroupBox, GroupBox4) \
    X(QGroupBox, GroupBox5) \
    X(QGroupBox, GroupBox9) \
    X(QLabel, Label1) \
    X(QLabel, Label2) \
    X(QLabel, Label3) \
    X(QLabel, Label5) \
    X(QLabel, Label7) \
    X(QLabel, Label9) \
    X(QLabel, Label11) \
    X(QLabel, Label13) \
    X(QLabel, Label14) \
    X(QLabel, Label15) \
    X(QLabel, Label16) \
    X(QLabel, Label17) \
    X(QLabel, Label18) \
    X(QLabel, Label19) \
    X(QLabel, Label20) \
    X(QLabel, Label21) \
    X(QLabel, Label22) \
    X(QLabel, Label23) \
    X(QLabel, Label24) \
    X(QLabel, Label25) \
    X(QLabel, Label26) \
    X(QLabel, Label27) \
    X(QLabel, Label28) \
    X(QLabel, Label29) \
    X(QLabel, Label30) \
    X(QLabel, Label31) \
    X(QLabel, Paneldis2) \
    X(QLabel, Paneldis3) \
    X(QLabel, Paneldis4) \
    X(QCheckBox, CheckBox1) \
    X(QCheckBox, CheckBox37) \
    X(QPushButton, BitBtn1) \
    X(QPushButton, ButSwitch) \
    X(QPushButton, Button1) \
    X(QPushButton, Button2) \
    X(QPushButton, Button3) \
    X(QPushButton, Button4) \
    X(QPushButton, Button5) \
    X(QPushButton, Button6) \
    X(QPushButton, Button7) \
    X(QPushButton, Button8) \
    X(QPushButton, Button9) \
    X(QPushButton, Button10) \
    X(QPushButton, Button11) \
    X(QPushButton, Button12) \
    X(QPushButton, Button13) \
    X(QPushButton, Button14) \
    X(QPushButton, Button15) \
    X(QPushButton, Button16) \
    X(QPushButton, Button17) \
    X(QPushButton, Button18) \
    X(QPushButton, Button19) \
    X(QPushButton, Button20) \
    X(QPushButton, Button21) \
    X(QPushButton, Button22) \
    X(QPushButton, Button23) \
    X(QTableView, DBGrid1) \
    X(QTimer, Timer1) \
    X(QTimer, Timer2) \
    X(QTimer, Timer3)

struct MainWindowControls {
#define HARLIX_DECLARE_CONTROL(type, name) type *name = nullptr;
    HARLIX_FORM1_CONTROLS(HARLIX_DECLARE_CONTROL)
#undef HARLIX_DECLARE_CONTROL
};

} // namespace harlix
