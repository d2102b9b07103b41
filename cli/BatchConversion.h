#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AtomicBatch;

// Many conversions at once, one input to one output each, spread over the processor cores the
// program may use. The outputs are flushed to disk together and take their places at the end,
// each whole or not at all. Shared by the conversion commands and the photo commands, which
// give the conversion of one file.
class BatchConversion
{
public:
    // Converts input into output, written into batch, with at most decodeThreads threads for
    // one picture's decoding; why it could not, empty when it did.
    using Convert = std::function<QString(const QString &input, const QString &output, AtomicBatch &batch,
                                          int decodeThreads)>;

    enum class Failures {
        // Each file that fails gets one line on standard error naming it; the others are
        // written all the same. On a terminal each finished file gets a line of progress on
        // standard output.
        Reported,
        // The first file that fails ends the batch with nothing written and nothing said, so
        // that another conversion can take the whole batch over.
        Declined,
    };
    enum class Outcome { AllWritten, SomeFailed, Declined };

    // Converts inputs[i] into outputs[i].
    static Outcome run(const QStringList &inputs, const QStringList &outputs, const Convert &convert, Failures failures);
};
