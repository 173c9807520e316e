#pragma once
// A question to the engineer opened from the main window (a confirmation,
// the password change). While it is open the poll tick keeps the link alive
// but opens no window of its own over it; an answer given after the link
// was lost meanwhile must not act on whatever controller is attached now,
// and what the engineer confirmed is meant for the controller the window
// showed when the question opened.
//
//   OpenQuestion question(poll, link);
//   if (prompts.Confirm(...) && question.StillTheSameLink(prompts))
//       place the command, for question.ConfirmedFor()

#include "link/link_state.h"
#include "link/poll_state.h"

#include <QString>

namespace harlix {

class UserPrompts;

class OpenQuestion {
public:
    OpenQuestion(PollState &poll, const LinkState &link);
    ~OpenQuestion();
    OpenQuestion(const OpenQuestion &) = delete;
    OpenQuestion &operator=(const OpenQuestion &) = delete;

    // True while the link held since the question opened; otherwise says
    // that nothing was sent and returns false.
    bool StillTheSameLink(UserPrompts &prompts) const;

    // The controller the window showed when the question opened.
    const ControllerId &ConfirmedFor() const { return shown_; }

    static QString LinkLostMessage();

private:
    PollState &poll_;
    const LinkState &link_;
    std::uint32_t lossesAtOpen_;
    ControllerId shown_;
};

} // namespace harlix
