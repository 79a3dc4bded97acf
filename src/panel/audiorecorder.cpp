/*
 * QtAudioSampleSource opens a Qt Multimedia input as mono PCM (8-bit unsigned or 16-bit signed)
 * that is pulled with takeSamples(). WavWriter streams that PCM through libsndfile into a hidden
 * .part file and renames it when finished. AudioRecorder ties the two together: setOn(true) opens
 * the input, each tick() opens a writer when BUSY starts, drains samples, and once BUSY has been
 * gone for releaseDelayMs, stopAndSave() closes the file and names it from the frequency, ID, tags
 * and start/stop times. If the input cannot be opened, disable() turns recording off for good.
 */
#include "audiorecorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace korvel {

namespace {

const QString NoDevice = QStringLiteral("No audio device, recording disabled");
const QString NoRecordingDevice = QStringLiteral("No Audio Recording Device Available..");
const QString SaveFailed = QStringLiteral("Saving file failed, file name was: ");

// Slashes, colons and spaces in this stamp are replaced in fileName(), giving yyyy-MM-dd_hh-mm-ss.
QString timeStamp(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

// ------------------------------------------------------------------------ the system input

QtAudioSampleSource::QtAudioSampleSource(const QByteArray &deviceId) : m_deviceId(deviceId) {}

QtAudioSampleSource::~QtAudioSampleSource()
{
    stop();
}

QList<QPair<QByteArray, QString>> QtAudioSampleSource::inputs()
{
    QList<QPair<QByteArray, QString>> out;
    // The widget's input chooser lists these ids and descriptions.
    for (const QAudioDevice &d : QMediaDevices::audioInputs())
        out.append({d.id(), d.description()});
    return out;
}

bool QtAudioSampleSource::available() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

bool QtAudioSampleSource::start(int sampleRate, int bitsPerSample, QString *error)
{
    stop();
    // An id that matches no current input keeps the default device.
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (!m_deviceId.isEmpty())
        for (const QAudioDevice &d : QMediaDevices::audioInputs())
            if (d.id() == m_deviceId)
                device = d;
    if (device.isNull()) {
        if (error)
            *error = QStringLiteral("no audio input");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    // Any bit depth other than 8 is recorded as 16-bit signed.
    format.setSampleFormat(bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    m_source = std::make_unique<QAudioSource>(device, format);
    m_io = m_source->start();
    // Push mode: start() returns a device whose buffered bytes takeSamples() reads with readAll().
    if (!m_io || m_source->error() != QAudio::NoError) {
        if (error)
            *error = QStringLiteral("the audio input did not start");
        // Dropping the half-started source means takeSamples() returns empty until the next
        // successful start().
        stop();
        return false;
    }
    return true;
}

QByteArray QtAudioSampleSource::takeSamples()
{
    // Returns empty while stopped.
    return m_io ? m_io->readAll() : QByteArray();
}

void QtAudioSampleSource::stop()
{
    if (m_source) {
        m_source->stop();
        m_source.reset();
    }
    m_io = nullptr;
}

// -------------------------------------------------------------------------------- WAV file

WavWriter::~WavWriter()
{
    abort();
}

bool WavWriter::open(const QString &folder, int sampleRate, int bitsPerSample, QString *error)
{
    // Any file still open is discarded, not saved.
    abort();
    // The process id plus a per-process counter keep temporary names apart between writers and
    // between runs that share a folder.
    static int counter = 0;
    m_path = QDir(folder).filePath(QStringLiteral(".korvel-recording-%1-%2.wav.part")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(++counter));
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | (bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    m_bits = bitsPerSample;
    m_frames = 0;
    // On failure, sf_strerror(nullptr) reports why the last open failed.
    SNDFILE *f = sf_open(QFile::encodeName(m_path).constData(), SFM_WRITE, &info);
    if (!f) {
        if (error)
            *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return false;
    }
    m_file = f;
    return true;
}

bool WavWriter::write(const QByteArray &pcm)
{
    // Empty input counts as success while a file is open; anything written after close reports
    // failure.
    if (!m_file || pcm.isEmpty())
        return m_file != nullptr;
    const int bytesPerFrame = m_bits / 8;
    // A partial trailing frame is dropped: with 16-bit samples, 7 bytes become 6 written, which is
    // 3 frames.
    const qint64 usable = pcm.size() - pcm.size() % bytesPerFrame;
    const sf_count_t written = sf_write_raw(static_cast<SNDFILE *>(m_file), pcm.constData(), usable);
    m_frames += written / bytesPerFrame;
    return written == usable;
}

// Closes the file and renames the .part file to the path given. On failure it returns the reason
// and leaves the recording under keptAs().
bool WavWriter::finish(const QString &path, QString *error)
{
    if (!m_file)
        return false;
    sf_close(static_cast<SNDFILE *>(m_file));
    m_file = nullptr;
    // rename() replaces a file of that name in one step; nothing is deleted beforehand, so a
    // failed rename loses neither the old file nor the recording.
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(path).constData()) == 0) {
        m_keptAs.clear();
        return true;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    // Keep the recording under a name of our own beside it.
    const QFileInfo temp(m_path);
    const QString base = temp.dir().filePath(
        QStringLiteral("korvel-recording-%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))));
    m_keptAs = m_path;
    // Up to 100 tries: n = 0 gives no suffix, then -1, -2 and so on. The loop stops at the first
    // free name whether that rename works or not.
    for (int n = 0; n < 100; ++n) {
        const QString fallback = base + (n ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".wav");
        if (QFileInfo::exists(fallback))
            continue;
        // If this rename fails too, keptAs() stays the hidden .part path.
        if (QFile::rename(m_path, fallback))
            m_keptAs = fallback;
        break;
    }
    if (error)
        *error = reason;
    return false;
}

void WavWriter::abort()
{
    if (m_file) {
        sf_close(static_cast<SNDFILE *>(m_file));
        m_file = nullptr;
        // The partial file is deleted, so abort() never leaves a .part file behind.
        QFile::remove(m_path);
    }
}

// -------------------------------------------------------------------------------- recorder

AudioRecorder::AudioRecorder(std::unique_ptr<AudioSampleSource> source, PanelClock *clock, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_clock(clock)
{
}

AudioRecorder::~AudioRecorder()
{
    // The open file is saved before the input closes, so the last buffered samples still get in.
    stopAndSave();
    stopListening();
}

// With no ID the name starts "audio_freq-" plus the frequency, otherwise "audio_id-" plus the ID
// plus "_freq-" plus the frequency; then come the channel tag, bank tag, start and stop stamps,
// all joined by "_".
QString AudioRecorder::fileName(const QString &frequency, const QString &id, const QString &channelTag,
                                const QString &bankTag, const QDateTime &start, const QDateTime &stop)
{
    QString name = id.isEmpty() ? QStringLiteral("audio_freq-") + frequency
                                : QStringLiteral("audio_id-") + id + QStringLiteral("_freq-") + frequency;
    name += QLatin1Char('_') + channelTag + QLatin1Char('_') + bankTag + QLatin1Char('_') + timeStamp(start) +
            QStringLiteral("_to_") + timeStamp(stop);
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A tag may hold any character. Only letters, digits and a few harmless marks stay, so no
    // name leads out of the audio folder, breaks a shell or a file system, or hides a control
    // character; everything else becomes "-".
    static const QString harmless = QStringLiteral("-_.,+#&'@!=()[]{}%$~;^");
    // The check runs per character, after the replacements above, so those replacements already
    // give "-" and "_".
    for (QChar &c : name)
        if (!(c.isLetterOrNumber() && c.isPrint()) && !harmless.contains(c))
            c = QLatin1Char('-');
    return name + QStringLiteral(".wav");
}

void AudioRecorder::disable(const QString &text)
{
    // Set before the signals, so their handlers already see isDisabled() as true. Nothing in this
    // file clears the flag.
    m_disabled = true;
    emit message(text);
    emit disabled();
}

void AudioRecorder::reset()
{
    stopAndSave();
    const bool listening = m_listening;
    stopListening();
    // The input reopens if it was listening or recording is on, so it also picks up an input that
    // appeared after a start failed.
    if (listening || m_on)
        startListening();
}

void AudioRecorder::setSettings(const RecorderSettings &settings)
{
    // Only quality needs a restart, because it picks the sample rate and bit depth; the path,
    // delay and Record Out settings are read as they are used.
    const bool formatChanged = settings.quality != m_settings.quality;
    m_settings = settings;
    if (formatChanged && m_listening) {
        stopAndSave();
        stopListening();
        startListening();
    }
}

// The input stays open while recording is on, so a recording starts with the first sample
// after BUSY instead of after the sound system has set up a stream; what arrives while
// nothing is recorded is dropped.
void AudioRecorder::startListening()
{
    if (m_listening || m_disabled)
        return;
    // No inputs at all and an input that refuses to start give different messages, but both
    // disable the recorder.
    if (!m_source->available()) {
        disable(NoDevice);
        return;
    }
    QString error;
    if (!m_source->start(sampleRate(m_settings.quality), bitsPerSample(m_settings.quality), &error)) {
        disable(NoRecordingDevice);
        return;
    }
    m_listening = true;
}

void AudioRecorder::stopListening()
{
    if (!m_listening)
        return;
    m_source->stop();
    m_listening = false;
}

void AudioRecorder::setInputDevice(const QByteArray &id)
{
    if (id == m_inputDevice)
        return;
    m_inputDevice = id;
    stopAndSave();
    const bool listening = m_listening;
    stopListening();
    // The device is swapped only while the input is closed; it reopens only if it had been
    // listening.
    m_source->setDevice(id);
    if (listening)
        startListening();
}

void AudioRecorder::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        startListening();
    } else {
        stopAndSave();
        stopListening();
    }
}

void AudioRecorder::startRecording()
{
    startListening();
    if (!m_listening)
        return;
    // Samples buffered before BUSY are dropped so the file starts at the trigger.
    m_source->takeSamples(); // what came before BUSY
    QString error;
    if (!m_writer.open(m_settings.audioPath, sampleRate(m_settings.quality), bitsPerSample(m_settings.quality),
                       &error)) {
        // m_openFailed limits the message to once per run of failures; a successful open resets
        // it.
        if (!m_openFailed)
            emit message(SaveFailed + m_settings.audioPath);
        m_openFailed = true; // once per folder, not every 25 ms
        return;
    }
    m_openFailed = false;
    m_start = m_wallClock();
    emit recordingChanged(true);
}

void AudioRecorder::drain()
{
    if (!m_listening)
        return;
    // Samples are taken even with no file open, so the input buffer does not grow; they are
    // dropped.
    const QByteArray samples = m_source->takeSamples();
    if (m_writer.isOpen())
        m_writer.write(samples);
}

void AudioRecorder::stopAndSave()
{
    if (!m_writer.isOpen())
        return;
    // The final buffered samples are written before the file is closed.
    drain();
    const QDateTime stop = m_wallClock();
    const QString path =
        QDir(m_settings.audioPath).filePath(fileName(m_frequency, m_id, m_channelTag, m_bankTag, m_start, stop));
    QString error;
    if (m_writer.finish(path, &error)) {
        m_lastSaved = path;
        emit fileSaved(path);
    } else {
        // The recording itself is never thrown away: it stays under the name finish() gave it.
        m_lastSaved = m_writer.keptAs();
        emit message(SaveFailed + path + QStringLiteral("\r\n(") + error + QStringLiteral(")\r\nThe recording was kept as: ") +
                     m_writer.keptAs());
    }
    m_frequency.clear();
    m_id.clear();
    m_channelTag.clear();
    m_bankTag.clear();
    // Clearing the tags and the release deadline makes the next file start fresh.
    m_releaseDue = -1;
    emit recordingChanged(false);
}

void AudioRecorder::tick(const PanelState &s, bool recordFlag)
{
    // While recording is off or disabled, samples are still drained and dropped; drain() does
    // nothing if the input is not open.
    if (!m_on || m_disabled) {
        drain();
        return;
    }
    const qint64 now = m_clock->nowMs();
    // With Record Out in use, BUSY only triggers on a channel whose Record flag is set.
    const bool trigger = s.busy && (!m_settings.useRecordOut || recordFlag);
    if (trigger) {
        if (!m_writer.isOpen())
            startRecording();
        // The tags are refreshed on every BUSY tick, so the file name carries the values from the
        // last tick with BUSY.
        m_frequency = s.frequency;
        m_id = s.idShown ? s.talkGroupId.trimmed() : QString();
        m_channelTag = s.lines[2].text.trimmed();
        // A channel text that shows a bank or list heading is left out of the name.
        if (m_channelTag.contains(QLatin1String("Bank ")) || m_channelTag.contains(QLatin1String("List ")))
            m_channelTag.clear();
        m_bankTag = s.lines[3].text.trimmed();
        // BUSY returning within the delay cancels the pending save, so one file spans the gap.
        m_releaseDue = -1;
    } else if (m_writer.isOpen() && m_releaseDue < 0) {
        // The deadline is set once, when BUSY first drops. With a 300 ms delay and BUSY gone at
        // 1000 ms, it is 1300; the first tick at or after 1300 saves the file.
        m_releaseDue = now + m_settings.releaseDelayMs;
    }
    drain();
    if (m_releaseDue >= 0 && now >= m_releaseDue) {
        m_releaseDue = -1;
        if (!trigger)
            stopAndSave();
    }
}

} // namespace korvel
