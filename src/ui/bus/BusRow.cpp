/*
 * Words the bus table's state and special-value cells: a note, when set, replaces the plan's state
 * sentence, and both value helpers rely on ChannelHealth's special-value checks.
 */
#include "BusRow.h"

#include "module/ChannelHealth.h"
#include "texts/BusTexts.h"

namespace tarvo {
QString BusStateText(const BusRowLive& row) {
    if (!row.note.isEmpty()) return row.note;
    return QString::fromStdString(BusStateSentence(row.plan));
}

bool IsSpecialValue(float value) {
    ChannelSpecial kind;
    // Only the result is used; the kind found is discarded.
    return SpecialValueOf(value, &kind);
}

QString SpecialChannelsText(const std::vector<float>& values, int channelCount) {
    return QString::fromStdString(ChannelMarksSentence(SpecialChannels(values, channelCount)));
}

}  // namespace tarvo
