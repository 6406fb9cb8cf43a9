#pragma once
// Print jobs for the printing tests: jobs on the heap with readable or
// sample printer definitions, and the markup or bytes they hold.
#include "printing/PrintJob.h"
#include "sampledata/SamplePrinting.h"

#include <memory>
#include <string>

constexpr int32_t kFiscalBlockSize = 9 + 1688;

// A printer whose commands are short readable texts, so that rendered lines
// can be compared as strings: reset {R}, large {L} {l}, compressed {C} {c},
// red {r} {b}, cut {X}, drawers {D1} {D2} {DS}, no carriage return, "\n" as
// the line feed.
inline void SetReadablePrinter(PrinterDefinition& printer) {
    struct Command {
        PrinterCommand command;
        const char* text;
    };
    static const Command kCommands[] = {
        {PrinterCommand::Reset, "{R}"},         {PrinterCommand::LargeOff, "{l}"},
        {PrinterCommand::LargeOn, "{L}"},       {PrinterCommand::Cut, "{X}"},
        {PrinterCommand::RedOn, "{r}"},         {PrinterCommand::Drawer1, "{D1}"},
        {PrinterCommand::Drawer2, "{D2}"},      {PrinterCommand::CompressedOn, "{C}"},
        {PrinterCommand::CompressedOff, "{c}"}, {PrinterCommand::RedOff, "{b}"},
        {PrinterCommand::CarriageReturn, ""},   {PrinterCommand::LineFeed, "\n"},
        {PrinterCommand::DrawerStatus, "{DS}"},
    };
    printer.Clear();
    for (const Command& c : kCommands)
        printer.SetCommand(c.command, c.text,
                           static_cast<int32_t>(std::char_traits<char>::length(c.text)));
    printer.SetLogoCommand("{P}", 3);
}

// An enabled job for a direct printer, its text reset (default fiscal block).
inline std::unique_ptr<CPrintJob> MakeReadableJob() {
    auto job = std::make_unique<CPrintJob>();
    SetReadablePrinter(job->GetPrinterDefinition());
    job->SetEnabled(1);
    job->SetPrinterKind(CPrintJob::kKindDirect, 0);
    job->ResetText(nullptr);
    return job;
}

inline std::unique_ptr<CPrintJob> MakeSampleJob(int32_t model) {
    auto job = std::make_unique<CPrintJob>();
    BuildSamplePrinter(job->GetPrinterDefinition(), model);
    job->SetEnabled(1);
    job->SetPrinterKind(CPrintJob::kKindDirect, 0);
    job->ResetText(nullptr);
    return job;
}

// Every byte of the job's text.
inline std::string JobBytes(const CPrintJob& job) {
    return std::string(reinterpret_cast<const char*>(job.GetText()),
                       static_cast<size_t>(job.GetTextLength()));
}

// The markup after the sales-recording block.
inline std::string JobMarkup(const CPrintJob& job) {
    std::string bytes = JobBytes(job);
    return bytes.size() >= kFiscalBlockSize ? bytes.substr(kFiscalBlockSize) : std::string();
}

// Renders markup (after a default fiscal block) and gives the printer bytes.
inline std::string RenderMarkup(CPrintJob& job, const std::string& markup, int32_t preview = 0) {
    job.ResetText(nullptr);
    job.AppendBytes(markup.data(), static_cast<int32_t>(markup.size()));
    job.Render(preview);
    return JobBytes(job);
}
