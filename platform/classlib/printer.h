// PrintingDevice and Printer: a printer named by its WIN.INI device text ("name,driver,port",
// as [windows] device= and the [devices] entries give it), and a print job on it. Printer::Start
// opens the document, then calls PrintPage once per page, each on a fresh page of Handle()'s
// device context, until PrintPage answers false (that page is the last) or the job is aborted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

class PrintingDevice {
public:
    PrintingDevice();  // the default printer of WIN.INI [windows] device=
    explicit PrintingDevice(const char* deviceText);

    // All three parts present.
    bool isValid() const { return !name_.empty() && !driver_.empty() && !port_.empty(); }
    const std::string& Name() const { return name_; }
    const std::string& Driver() const { return driver_; }
    const std::string& Port() const { return port_; }
    std::string DeviceText() const;

private:
    void Parse(const char* deviceText);
    std::string name_;
    std::string driver_;
    std::string port_;
};

class Printer {
public:
    // outputFile: the PDF to write (a DOS path); empty for what the port says (a port such as
    // "FILE:" then takes the document's name with ".pdf" in the current directory).
    Printer(const PrintingDevice& device, const char* documentTitle, const char* outputFile = nullptr);
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    bool isValid() const { return dc_ != 0; }
    win::HDC Handle() const { return dc_; }
    const PrintingDevice& Device() const { return device_; }
    const std::string& Title() const { return title_; }

    // Runs the job; true when every page was printed and the document closed. A job that
    // could not start, failed on a page or was aborted answers false.
    bool Start();
    // Stops the job: the page now being drawn is the last call of PrintPage; nothing is kept.
    void Abort() { aborted_ = true; }
    bool isAborted() const { return aborted_; }
    bool isStarted() const { return started_; }
    int16_t PagesPrinted() const { return pagesPrinted_; }

    // The printable page in device pixels, and the pixels per inch.
    Dimension PageSize() const;
    Point PixelsPerInch() const;

protected:
    // Draws page pageNumber (from 1) on Handle(); answers whether another page follows.
    virtual bool PrintPage(int16_t pageNumber) = 0;

private:
    PrintingDevice device_;
    std::string title_;
    std::string output_;
    win::HDC dc_ = 0;
    bool started_ = false;
    bool aborted_ = false;
    int16_t pagesPrinted_ = 0;
};
