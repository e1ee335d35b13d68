#include "web/server.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

#include "io/data_file.h"
#include "run/run.h"
#include "support/cancel_token.h"
#include "support/exit_codes.h"
#include "web/allowed_hosts.h"
#include "web/connections.h"
#include "web/form_run.h"
#include "web/page.h"
#include "web/page_script.h"

namespace trafo::web {
namespace {

const char* const kCsp =
    "default-src 'none'; style-src 'self'; script-src 'self'; connect-src 'self'; "
    "img-src 'self' data:; form-action 'self'; "
    "base-uri 'none'; frame-ancestors 'none'";

void Refuse(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(RefusalHtml(status, message), "text/html; charset=utf-8");
}

// The form of a request, posted as multipart/form-data (with its upload) or URL-encoded.
Form FormOf(const httplib::Request& req) {
  Form form;
  for (const auto& [name, value] : req.params) form.fields.emplace_back(name, value);
  for (const auto& [name, part] : req.files) {
    if (name == "datafile") {
      form.uploadName = part.filename;
      form.upload = part.content;
    } else {
      form.fields.emplace_back(name, part.content);
    }
  }
  return form;
}

bool English(const httplib::Request& req, const Form& form) {
  return req.get_param_value("lang") == "en" || form.Value("lang") == "en";
}

// A name for a download's Content-Disposition: printable ASCII without quotes, else `fallback`.
std::string DownloadName(const std::string& name, const std::string& fallback) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return c > 0x20 && c < 0x7f && c != '"' && c != '\\' && c != ';';
  });
  return plain ? name : fallback;
}

void Download(httplib::Response& res, std::string bytes, const char* type,
              const std::string& name) {
  res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
  res.set_content(std::move(bytes), type);
}

void ShowPage(httplib::Response& res, const PageView& view, int status) {
  res.status = status;
  res.set_content(PageHtml(view), "text/html; charset=utf-8");
}

// How often a request's watch looks at its client, its time and the server.
constexpr std::chrono::milliseconds kWatchInterval{20};

void EndWatch(std::mutex& mutex, std::condition_variable& ended, bool& done, std::thread& watch) {
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_one();
  watch.join();
}

// A place among the requests that design at once, held for one request. The request waits for it
// up to `wait`, and no longer once its client has gone or the server ends.
struct RunningSlot {
  std::counting_semaphore<kRunningLimit>& slots;
  bool held = false;
  RunningSlot(std::counting_semaphore<kRunningLimit>& s, std::chrono::milliseconds wait,
              const ServerEnd& end, int peer)
      : slots(s) {
    const auto until = std::chrono::steady_clock::now() + wait;
    held = slots.try_acquire();
    while (!held && !end.ended && !PeerGone(peer) && std::chrono::steady_clock::now() < until)
      held = slots.try_acquire_for(kWatchInterval);
  }
  ~RunningSlot() {
    if (held) slots.release();
  }
  RunningSlot(const RunningSlot&) = delete;
  RunningSlot& operator=(const RunningSlot&) = delete;
};

struct Site {
  const ServerEnd& end;
  std::chrono::milliseconds queueWait;
  std::counting_semaphore<kRunningLimit> slots{kRunningLimit};
  int jobs = std::max(1, run::ProcessorCount() / kRunningLimit);

  void Post(const httplib::Request& req, httplib::Response& res) {
    PageView view;
    view.form = FormOf(req);
    view.english = English(req, view.form);
    const std::string action =
        view.form.Value("action").empty() ? "design" : view.form.Value("action");
    try {
      if (action == "load") return Load(view, res);
      if (action == "data") {
        const Problem problem = ReadFormProblem(view.form);
        return Download(res, DataFileBytes(problem), "application/octet-stream",
                        DownloadName(FormFileName(view.form), "data.txt"));
      }
      Design(view, action, res);
    } catch (const FormError& e) {
      view.error = e.message;
      ShowPage(res, view, 400);
    }
  }

  void Load(PageView& view, httplib::Response& res) {
    if (view.form.uploadName.empty() && view.form.upload.empty())
      throw FormError{view.english ? "no data file chosen" : "не выбран файл данных"};
    if (view.form.upload.size() > kDataFileBlankLimit) {
      const std::string most = std::to_string(kDataFileBlankLimit);
      return Refuse(res, 413,
                    view.english ? "a data file is at most " + most + " bytes"
                                 : "файл данных не больше " + most + " байт");
    }
    LoadDataFile(view.form, view.form.uploadName, view.form.upload);
    view.notice =
        (view.english ? "Data file loaded: " : "Файл данных загружен: ") + view.form.Value("name");
    ShowPage(res, view, 200);
  }

  void Design(PageView& view, const std::string& action, httplib::Response& res) {
    Output output;
    if (action == "svg") {
      output.kind = Output::Kind::kChart;
    } else if (action != "design") {
      output.kind = Output::Kind::kText;
      output.format = sinks::FindOutputFormat(action);
      if (output.format == nullptr) throw FormError{"action: unknown value '" + action + "'"};
    }
    const FormRun run = ReadFormRun(view.form);
    if (output.kind == Output::Kind::kChart) {
      if (const std::string fault = ChartFault(run); !fault.empty()) throw FormError{fault};
    }
    const int peer = ConnectionSocket();
    const RunningSlot slot(slots, queueWait, end, peer);
    if (!slot.held) {
      return Refuse(res, 503,
                    view.english ? "the server is busy designing; try again in a moment"
                                 : "сервер занят расчётами; повторите чуть позже");
    }
    const auto deadline = std::chrono::steady_clock::now() + kRequestTimeLimit;
    CancelToken cancel;
    bool late = false;
    // A watch of the request's end: its client gone, its time up or the server ending cancel its
    // designs, wherever they are.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watch([&] {
      std::unique_lock lock(mutex);
      while (!ended.wait_for(lock, kWatchInterval, [&] { return done; })) {
        late = std::chrono::steady_clock::now() > deadline;
        if (end.ended || late || PeerGone(peer)) Cancel(cancel);
      }
    });
    RunAnswer answer;
    try {
      answer = RunForm(run, output, jobs, cancel);
    } catch (...) {
      EndWatch(mutex, ended, done, watch);
      throw;
    }
    EndWatch(mutex, ended, done, watch);
    if (answer.cancelled) {
      const std::string limit = std::to_string(kRequestTimeLimit.count());
      if (!late) {
        return Refuse(res, 503, view.english ? "the designs were cancelled" : "расчёты отменены");
      }
      return Refuse(
          res, 503,
          view.english
              ? "the designs took longer than " + limit + " s and were cancelled: ask for fewer"
              : "расчёты заняли больше " + limit + " с и отменены: задайте их меньше");
    }
    const std::string base = DownloadName(DownloadStem(run), "data");
    switch (output.kind) {
      case Output::Kind::kPage:
        // The form shows what was designed: the material's figures where one was chosen.
        if (run.record.material) SetFormProblem(view.form, DesignedProblem(run));
        view.answer = &answer;
        return ShowPage(res, view, 200);
      case Output::Kind::kText:
        return Download(res, std::move(answer.bytes), std::string(output.format->mediaType).c_str(),
                        base + std::string(output.format->extension));
      case Output::Kind::kChart:
        return Download(res, std::move(answer.bytes), "image/svg+xml", base + ".svg");
    }
  }
};

// Refuses, before the body is read, a request whose body is not of a length this server takes:
// the answer is at once, and the connection closes after it (connections.h).
bool RefuseBody(const httplib::Request& req, httplib::Response& res) {
  if (req.has_header("Transfer-Encoding") ||
      (req.method == "POST" && !req.has_header("Content-Length"))) {
    Refuse(res, 411, "a request must give the length of its body (Content-Length)");
    return true;
  }
  if (!req.has_header("Content-Length")) return false;
  const std::string text = req.get_header_value("Content-Length");
  std::uint64_t length = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (text.empty() || end != text.data() + text.size()) {
    if (fault != std::errc::result_out_of_range) {
      Refuse(res, 400, "the length of the request's body ('" + text + "') is not a number");
      return true;
    }
    length = UINT64_MAX;
  }
  // The HTTP library reads a URL-encoded form of at most this size.
  constexpr std::uint64_t urlEncodedLimit = CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH;
  const bool urlEncoded =
      req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
  if (length > kMaxBody || (urlEncoded && length > urlEncodedLimit)) {
    Refuse(res, 413,
           length > kMaxBody
               ? "the request is larger than " + std::to_string(kMaxBody) + " bytes"
               : "a form sent URL-encoded is at most " + std::to_string(urlEncodedLimit) +
                     " bytes; sent as multipart/form-data, as the page sends it, it may have " +
                     std::to_string(kMaxBody));
    return true;
  }
  return false;
}

void SetUp(httplib::Server& server, Site& site, const AllowedHosts& hosts) {
  server.set_payload_max_length(kMaxBody);
  // Referrer-Policy same-origin, not no-referrer: under no-referrer a browser sends the page's
  // own POSTs with Origin null, which the check below must refuse.
  server.set_default_headers({{"Content-Security-Policy", kCsp},
                              {"X-Content-Type-Options", "nosniff"},
                              {"Cache-Control", "no-store"},
                              {"Referrer-Policy", "same-origin"},
                              {"X-Frame-Options", "DENY"}});
  server.set_pre_routing_handler([hosts](const httplib::Request& req, httplib::Response& res) {
    const std::string host = req.get_header_value("Host");
    if (!Allows(hosts, host)) {
      Refuse(res, 403, "this server answers only at its own address, not at '" + host + "'");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method == "POST" && req.has_header("Origin")) {
      const std::string origin = req.get_header_value("Origin");
      if (!AllowsOrigin(hosts, origin)) {
        Refuse(res, 403, "a form of another site ('" + origin + "') cannot post to this server");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return RefuseBody(req, res) ? httplib::Server::HandlerResponse::Handled
                                : httplib::Server::HandlerResponse::Unhandled;
  });
  server.Get("/", [](const httplib::Request& req, httplib::Response& res) {
    PageView view;
    view.form = DefaultForm();
    view.english = req.get_param_value("lang") == "en";
    ShowPage(res, view, 200);
  });
  server.Get("/page.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(PageScript()), "text/javascript; charset=utf-8");
  });
  server.Get("/style.css", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(StyleSheet()), "text/css; charset=utf-8");
  });
  server.Post(
      "/", [&site](const httplib::Request& req, httplib::Response& res) { site.Post(req, res); });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    const int status = res.status;
    Refuse(res, status,
           status == 413   ? "the request is larger than " + std::to_string(kMaxBody) + " bytes"
           : status == 404 ? "no such page"
                           : "the request cannot be answered");
  });
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
          std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        Refuse(res, 500, "internal error: " + what);
      });
}

std::string UrlHost(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// The HTTP library's reading and answering of one request, on the connections of connections.h
// rather than on its own accept loop and pool of threads.
class RequestReader final : public httplib::Server {
 public:
  void Answer(httplib::Stream& stream) {
    bool closed = false;
    process_request(stream, true, closed, nullptr);
  }
  int Listening() const { return svr_sock_; }
};

}  // namespace

int Serve(const ServerOptions& options, std::FILE* out, std::FILE* err) {
  // The signals that end the server go to one thread, which ends it; every other thread, those of
  // the connections included, is started with them blocked.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client gone while its answer is written

  ServerEnd end;
  if (!OpenServerEnd(end)) {
    std::fprintf(err, "trafo-web: cannot serve: %s\n", std::strerror(errno));
    return kExitUnavailable;
  }
  RequestReader server;
  int port = options.port;
  errno = 0;
  const bool bound = port == 0 ? (port = server.bind_to_any_port(options.host)) > 0
                               : server.bind_to_port(options.host, port);
  if (!bound) {
    const int error = errno;
    std::fprintf(err, "trafo-web: cannot listen on %s port %d%s%s\n", options.host.c_str(),
                 options.port, error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
    CloseServerEnd(end);
    return kExitUnavailable;
  }
  const AllowedHosts hosts = HostsOf(options.host, port, options.allowHosts);
  Site site{end, options.queueWait};
  SetUp(server, site, hosts);

  std::thread ender([&end, ending] {
    int signal = 0;
    sigwait(&ending, &signal);
    EndServer(end);  // each request's watch cancels its designs; each wait of a client ends
  });
  if (!IsLoopback(options.host))
    std::fprintf(err, "trafo-web: answering at the host names %s\n", NamesText(hosts).c_str());
  std::fprintf(out, "trafo-web: serving http://%s:%d/\n", UrlHost(options.host).c_str(), port);
  std::fflush(out);
  ServeConnections(
      server.Listening(), options.limits, [&server](httplib::Stream& s) { server.Answer(s); }, end);
  ender.join();
  close(server.Listening());
  CloseServerEnd(end);
  return 0;
}

}  // namespace trafo::web
