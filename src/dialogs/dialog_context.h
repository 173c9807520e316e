#pragma once
// What every configuration dialog works with: the shared link buffers and
// state, the prompt seam, the backdrop, the event dictionary, the clock the
// link waits on, and the main window it is centred on. Built once by the
// program, passed by reference.

class QWidget;

namespace harlix {

class Backdrop;
class Clock;
class EventDictionary;
class UserPrompts;
class WakeCodec;
struct LinkState;

struct DialogContext {
    WakeCodec &codec;
    LinkState &link;
    UserPrompts &prompts;
    Backdrop &backdrop;
    const EventDictionary &dictionary;
    Clock &clock;
    QWidget *mainWindow = nullptr;
};

} // namespace harlix
