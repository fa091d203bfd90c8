/*
 * Copies the audio stream of a local file into an m4a container with FFmpeg, packet by packet,
 * writing to a temporary path that is renamed into place only on success. exportAudioTrack does
 * the work and can be called directly with an optional cancel flag. exportAsynchronously runs it
 * once on a global queue, then sets the error and the final status on the main queue before
 * calling the completion. cancelExport sets the shared flag that the open step and the packet loop
 * read.
 */
#include "platform/media/AudioExportSession.h"

#include "platform/base/Dispatch.h"
#include "platform/media/MediaLocation.h"
#include "platform/media/ffmpeg/FFmpegSupport.h"

#include <filesystem>
#include <unistd.h>

namespace media {

AudioExportSession::AudioExportSession(std::string sourcePath, std::string outputPath)
    : m_source(std::move(sourcePath))
    , m_output(std::move(outputPath))
{
}

std::shared_ptr<AudioExportSession> AudioExportSession::make(std::string sourcePath, std::string outputPath)
{
    return std::make_shared<AudioExportSession>(std::move(sourcePath), std::move(outputPath));
}

std::optional<Error> AudioExportSession::exportAudioTrack(const std::string& source, const std::string& output,
                                                          bool faststart, const std::atomic<bool>* cancel)
{
    namespace fs = std::filesystem;
    // localFile may refuse the path; its error is returned as is, before any file is opened.
    MediaLocation location = MediaLocation::localFile(source);
    if (location.isRefused())
        return location.error;
    std::error_code ec;
    fs::path outPath(output);
    // A bare file name has an empty parent path, so the current folder is checked instead; e.g.
    // "out.m4a" checks ".".
    if (output.empty() || !fs::is_directory(outPath.parent_path().empty() ? fs::path(".") : outPath.parent_path(), ec))
        return Error{ErrorCode::ExportFailed, "no folder for the exported sound: " + output};

    Error openError;
    // The lambda reads the cancel flag and treats a null pointer as never cancelled; on failure
    // openInput fills openError, which is returned.
    AVFormatContext* in = ffmpeg::openInput(
        location, [cancel] { return cancel && cancel->load(); }, openError);
    if (!in)
        return openError;
    int audioIndex = ffmpeg::findAudioStream(in);
    if (audioIndex < 0) {
        ffmpeg::closeInput(in);
        return Error{ErrorCode::NoAudioTrack, "no sound track in " + source};
    }

    // The process id suffix keeps two processes exporting to the same output apart; e.g. out.m4a
    // is written as out.m4a.part1234.
    std::string temp = output + ".part" + std::to_string(::getpid());
    AVFormatContext* out = nullptr;
    std::optional<Error> failure;
    AVPacket* pkt = av_packet_alloc();
    bool headerWritten = false;
    // Only the first failure is kept; AVERROR_EXIT, which the loop uses for cancellation, maps to
    // Cancelled and any other code to ExportFailed.
    auto fail = [&](const std::string& what, int code) {
        if (!failure)
            failure = Error{code == AVERROR_EXIT ? ErrorCode::Cancelled : ErrorCode::ExportFailed,
                            what + ": " + ffmpeg::errorText(code)};
    };

    // The ipod muxer writes the m4a flavour of MP4.
    int ret = avformat_alloc_output_context2(&out, nullptr, "ipod", temp.c_str());
    if (ret < 0 || !out) {
        fail("cannot make an m4a writer", ret);
    } else {
        AVStream* inStream = in->streams[audioIndex];
        AVStream* outStream = avformat_new_stream(out, nullptr);
        if (!outStream || avcodec_parameters_copy(outStream->codecpar, inStream->codecpar) < 0) {
            fail("cannot add the sound track", AVERROR(ENOMEM));
        } else {
            // Clearing codec_tag lets the muxer choose its own tag for the copied codec; the time
            // base may still be changed by the muxer in write_header, which is why each packet is
            // rescaled.
            outStream->codecpar->codec_tag = 0;
            outStream->time_base = inStream->time_base;
            // The "file:" prefix makes FFmpeg use the file protocol, so a path containing a colon
            // is not read as another protocol.
            ret = avio_open(&out->pb, ("file:" + temp).c_str(), AVIO_FLAG_WRITE);
            if (ret < 0) {
                fail("cannot write " + temp, ret);
            } else {
                AVDictionary* options = nullptr;
                // With +faststart the index is moved to the front when the trailer is written, so
                // playback can start before the whole file arrives.
                if (faststart)
                    av_dict_set(&options, "movflags", "+faststart", 0);
                ret = avformat_write_header(out, &options);
                av_dict_free(&options);
                if (ret < 0) {
                    fail("the sound track cannot go into an m4a file", ret);
                } else {
                    headerWritten = true;
                    // Reads until an error or end of input; cancellation is checked once per
                    // packet, and packets of other streams are dropped.
                    while ((ret = av_read_frame(in, pkt)) >= 0) {
                        if (cancel && cancel->load()) {
                            av_packet_unref(pkt);
                            ret = AVERROR_EXIT;
                            break;
                        }
                        if (pkt->stream_index != audioIndex) {
                            av_packet_unref(pkt);
                            continue;
                        }
                        av_packet_rescale_ts(pkt, inStream->time_base, outStream->time_base);
                        pkt->stream_index = outStream->index;
                        // A byte position in the input means nothing in the output, so it is
                        // cleared.
                        pkt->pos = -1;
                        int wr = av_interleaved_write_frame(out, pkt);
                        av_packet_unref(pkt);
                        if (wr < 0) {
                            ret = wr;
                            break;
                        }
                    }
                    // A clean end of input leaves ret at AVERROR_EOF; anything else, including a
                    // cancel's AVERROR_EXIT or a write error, is recorded as a failure.
                    if (ret != AVERROR_EOF)
                        fail("copying the sound track failed", ret);
                    // The trailer is written whenever the header was, even after a failed copy;
                    // its error counts only when no failure came before.
                    int tr = av_write_trailer(out);
                    if (tr < 0)
                        fail("cannot finish the m4a file", tr);
                }
            }
        }
    }
    (void)headerWritten;
    // Cleanup runs on every path: pb is closed only if avio_open set it, and the input is closed
    // last.
    av_packet_free(&pkt);
    if (out) {
        if (out->pb)
            avio_closep(&out->pb);
        avformat_free_context(out);
    }
    ffmpeg::closeInput(in);

    // Only a complete export is moved onto the output path; on any failure, including a failed
    // rename, the temporary file is removed.
    if (!failure) {
        fs::rename(temp, outPath, ec);
        if (ec)
            failure = Error{ErrorCode::ExportFailed, "cannot move the m4a file into place: " + ec.message()};
    }
    if (failure)
        fs::remove(temp, ec);
    return failure;
}

void AudioExportSession::exportAsynchronously(std::function<void(AudioExportSession&)> completion)
{
    Status expected = Status::Unknown;
    // The compare-exchange lets only the first call from Unknown start an export; later calls
    // return without running their completion.
    if (!m_status.compare_exchange_strong(expected, Status::Exporting))
        return;
    // The shared pointer keeps the session, and with it the cancel flag passed by raw pointer,
    // alive until the main-queue block has run.
    auto self = this->self<AudioExportSession>();
    base::dispatch::global([self, completion = std::move(completion)]() mutable {
        auto failure = exportAudioTrack(self->m_source, self->m_output, self->m_faststart, self->m_cancel.get());
        base::dispatch::main([self, failure, completion = std::move(completion)] {
            // m_error is set before the status, and Cancelled is chosen only from the error code,
            // so a cancel that comes after the copy ended still reads Completed.
            self->m_error = failure;
            if (!failure)
                self->m_status = Status::Completed;
            else if (failure->code == ErrorCode::Cancelled)
                self->m_status = Status::Cancelled;
            else
                self->m_status = Status::Failed;
            if (completion)
                completion(*self);
        });
    });
}

void AudioExportSession::cancelExport()
{
    // Only sets the flag; the worker sees it at its next check, and a flag set before exporting
    // makes the export end as Cancelled.
    m_cancel->store(true);
}

} // namespace media
