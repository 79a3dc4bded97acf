#pragma once
// Audio recording of received traffic. The recorder records the sound input while BUSY is
// shown (and, with "Use Record Out parameter", only on channels whose record flag is set),
// keeps recording through BUSY gaps shorter than the release delay, and saves each
// transmission as a WAV file named after what it captured:
//   audio_freq-<frequency>_<channel tag>_<bank tag>_<start>_to_<stop>.wav
//   audio_id-<ID>_freq-<frequency>_<channel tag>_<bank tag>_<start>_to_<stop>.wav
// Quality Low is 8-bit 6000 Hz mono, Medium 16-bit 11025 Hz mono. A file is written under a
// temporary name and renamed when complete, so a crash never leaves a half-written file
// under the final name.
//
// Samples come from an AudioSampleSource: the system's sound input through Qt Multimedia
// (QAudioSource), or a test's source. Nothing here waits: the trigger runs on the panel's
// 25 ms tick and takes whatever samples have arrived.

#include "panelpoller.h"
#include "panelstate.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAudioSource;
class QIODevice;

namespace korvel {

class AudioSampleSource
{
public:
    virtual ~AudioSampleSource() = default;
    // Mono PCM at the rate and sample size (8 = unsigned bytes, 16 = signed little endian).
    virtual bool start(int sampleRate, int bitsPerSample, QString *error) = 0;
    // The samples that arrived since the last call.
    virtual QByteArray takeSamples() = 0;
    virtual void stop() = 0;
    // False when the system has no input at all.
    virtual bool available() const { return true; }
    // The input to use from the next start on; empty for the system's default.
    virtual void setDevice(const QByteArray &id) { Q_UNUSED(id); }
};

// The system's sound input (QMediaDevices' default, or the device with the given id).
class QtAudioSampleSource : public AudioSampleSource
{
public:
    explicit QtAudioSampleSource(const QByteArray &deviceId = {});
    ~QtAudioSampleSource() override;
    bool start(int sampleRate, int bitsPerSample, QString *error) override;
    QByteArray takeSamples() override;
    void stop() override;
    bool available() const override;
    void setDevice(const QByteArray &id) override { m_deviceId = id; }
    // The inputs the system offers: id and description.
    static QList<QPair<QByteArray, QString>> inputs();

private:
    QByteArray m_deviceId;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_io = nullptr;
};

// A WAV file written through libsndfile under a temporary name in the target folder; finish()
// closes it and gives it its final name (the name is known only when the recording ends).
class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    bool open(const QString &folder, int sampleRate, int bitsPerSample, QString *error);
    bool write(const QByteArray &pcm);
    // Closes the file and renames it to path (replacing a file of that name). When that fails
    // the recording is kept under a fallback name beside it (keptAs()) and never deleted.
    bool finish(const QString &path, QString *error);
    QString keptAs() const { return m_keptAs; }
    void abort();
    QString temporaryPath() const { return m_path; }
    bool isOpen() const { return m_file != nullptr; }
    qint64 frames() const { return m_frames; }

private:
    void *m_file = nullptr; // SNDFILE*
    QString m_path;
    QString m_keptAs;
    int m_bits = 16;
    qint64 m_frames = 0;
};

struct RecorderSettings
{
    int quality = 0;       // 0 Low, 1 Medium
    int releaseDelayMs = 100;
    QString audioPath;
    bool useRecordOut = false; // BC785D family: only channels with the record flag
};

class AudioRecorder : public QObject
{
    Q_OBJECT
public:
    AudioRecorder(std::unique_ptr<AudioSampleSource> source, PanelClock *clock, QObject *parent = nullptr);
    ~AudioRecorder() override;

    // A change of quality while recording is on saves what is being recorded and reopens the
    // input in the new format.
    void setSettings(const RecorderSettings &settings);
    const RecorderSettings &settings() const { return m_settings; }
    // "Audio Recording ON"; switching off stops and saves a recording in progress.
    void setOn(bool on);
    bool isOn() const { return m_on; }
    bool isDisabled() const { return m_disabled; }
    // Recording stays off once the input failed, for as long as the program runs: a recorder
    // of a panel opened later starts disabled.
    void setDisabled(bool disabled) { m_disabled = disabled; }
    // "Reset": saves what is being recorded and opens the input anew.
    void reset();
    bool isRecording() const { return m_writer.isOpen(); }
    // Switches to another input (empty: the system's default); a recording in progress is saved.
    void setInputDevice(const QByteArray &id);
    QByteArray inputDevice() const { return m_inputDevice; }
    // The 25 ms trigger: `recordFlag` is the record field of the channel on the display.
    void tick(const PanelState &state, bool recordFlag);
    // Stops and saves now (panel closing, Properties).
    void stopAndSave();
    QString lastSavedFile() const { return m_lastSaved; }
    // The date and time the file names carry (the system's by default).
    void setWallClock(std::function<QDateTime()> now) { m_wallClock = std::move(now); }

    static int sampleRate(int quality) { return quality == 1 ? 11025 : 6000; }
    static int bitsPerSample(int quality) { return quality == 1 ? 16 : 8; }
    // The file name for the captured texts (without folder).
    static QString fileName(const QString &frequency, const QString &id, const QString &channelTag,
                            const QString &bankTag, const QDateTime &start, const QDateTime &stop);

signals:
    void message(const QString &text);
    void disabled();
    void fileSaved(const QString &path);
    void recordingChanged(bool recording);

private:
    void startListening();
    void stopListening();
    void startRecording();
    void drain();
    void disable(const QString &text);

    std::unique_ptr<AudioSampleSource> m_source;
    PanelClock *m_clock;
    RecorderSettings m_settings;
    WavWriter m_writer;
    bool m_on = false;
    bool m_disabled = false;
    bool m_listening = false;
    bool m_openFailed = false;
    QByteArray m_inputDevice;
    qint64 m_releaseDue = -1;
    QDateTime m_start;
    QString m_frequency, m_id, m_channelTag, m_bankTag;
    QString m_tempName;
    QString m_lastSaved;
    std::function<QDateTime()> m_wallClock = [] { return QDateTime::currentDateTime(); };
};

} // namespace korvel
