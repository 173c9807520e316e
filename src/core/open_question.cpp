#include "core/open_question.h"

#include "core/user_prompts.h"

#include <QCoreApplication>

namespace harlix {

OpenQuestion::OpenQuestion(PollState &poll, const LinkState &link)
    : poll_(poll), link_(link), lossesAtOpen_(link.Losses), shown_(link.Controller)
{
    ++poll_.OpenQuestions;
}

OpenQuestion::~OpenQuestion()
{
    --poll_.OpenQuestions;
}

bool OpenQuestion::StillTheSameLink(UserPrompts &prompts) const
{
    // Connected alone is not enough: a link lost and restored meanwhile is connected again, but
    // has Losses at 3 where 2 was remembered.
    if (link_.Connected && link_.Losses == lossesAtOpen_)
        return true;
    prompts.ShowError(LinkLostMessage());
    return false;
}

QString OpenQuestion::LinkLostMessage()
{
    return QCoreApplication::translate("harlix::OpenQuestion", "The connection to the controller was lost while the "
                                                               "question was open; nothing was sent.");
}

} // namespace harlix
