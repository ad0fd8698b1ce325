// HttpServer: connections as small state machines on single-threaded Asio loops — wait idle,
// read the header, read the body, hand the request to a worker, write the answer — each step
// under its own deadline, with Beast's parser enforcing the size limits as the bytes arrive.
#include "HttpServer.h"

#include <utility>  // before Asio, whose coroutine header needs std::exchange

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/intrusive/list.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rw {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

// Also the room _buffer has beyond the header limit, so an idle read into an empty buffer fits
// however small that limit is.
constexpr size_t kIdleReadBytes = 4096;
constexpr size_t kPieceBytes = 64 * 1024;  // a file goes out in pieces, never read whole
// After a refusal the client may still be sending; reading that off for a moment lets the answer
// arrive instead of being lost to the reset a close with unread data causes.
constexpr auto kLingerTime = std::chrono::milliseconds(1000);
constexpr size_t kLingerBytes = 4 * 1024 * 1024;
// A client that just had an answer (or just connected) may have its next request on the way when
// the drain begins: a connection quiet for longer than this is closed at once, a busier one is
// given the rest of it.
constexpr auto kDrainGrace = std::chrono::milliseconds(100);

// These statuses end at the header, so Write sends neither a Content-Length nor a body for them.
bool HasNoBody(int status) { return status < 200 || status == 204 || status == 304; }

// Descriptors kept back from the connections: the store's, the log's, the loops' own, and the files
// being sent (a download holds one besides its socket).
int ReservedDescriptors(int limit, int workers) { return 64 + 2 * workers + limit / 16; }

// A session waiting idle sits in its loop's list, oldest first, so the cap can close the oldest.
using IdleHook = boost::intrusive::list_base_hook<boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

class SessionBase : public std::enable_shared_from_this<SessionBase>, public IdleHook {
public:
  virtual ~SessionBase() = default;
  virtual void Start() = 0;
  virtual void Drain() = 0;  // from any thread
  // On its loop, while it waits idle: closes it, unless bytes of a next request are already there.
  virtual bool CloseIdle() = 0;
};

using IdleList = boost::intrusive::list<SessionBase, boost::intrusive::constant_time_size<false>>;

// One per event thread (and one more that accepts), run by that thread alone: a connection lives
// on one loop and needs no locking, and the loops share nothing that they would contend for.
struct Loop {
  explicit Loop(size_t index) : index(index) {}
  const size_t index;
  IdleList idle;  // before the context, whose end destroys the sessions still in it
  net::io_context context{1};
};

}  // namespace

class HttpServer::Impl {
public:
  Impl(HttpLimits limits, HttpAnswer handler, HttpRefusal refusal)
      : limits(limits), handler(std::move(handler)), refusal(std::move(refusal)),
        crowdedAbove(limits.maxConnections - std::max(1, limits.maxConnections / 32)),
        workers(static_cast<size_t>(std::max(1, limits.workerThreads))) {}

  static std::vector<std::unique_ptr<Loop>> MakeLoops(int count) {
    std::vector<std::unique_ptr<Loop>> made;
    for (int i = 0; i < count; ++i) made.push_back(std::make_unique<Loop>(made.size()));
    return made;
  }
  // The first loop only accepts: a flood of new connections then delays no answer.
  Loop& NextLoop() { return *loops[1 + nextLoop++ % (loops.size() - 1)]; }
  void Accept();
  void Admit(Loop& loop, tcp::socket socket);
  void RefuseBusy(tcp::socket& socket, const std::string& address);
  void CloseOldestIdle(size_t loopIndex, size_t loopsLeft, const SessionBase* spare);
  void ReportCapsEverySecond();
  void ReportCaps();
  void Forget(SessionBase* session, const std::string& address);
  HttpResponse Refusal(int status, const std::string& address) const {
    HttpResponse response;
    response.status = status;
    refusal(status, address, response);
    return response;
  }

  const HttpLimits limits;
  const HttpAnswer handler;
  const HttpRefusal refusal;
  // Past this many, each new connection closes the one idle longest, so the cap is met by idle
  // connections making way rather than by refusing someone who would be served at once.
  const int crowdedAbove;
  HttpQuickAnswer quick;  // set before the loops run, read only after
  HttpCapReporter capReporter;  // likewise
  std::atomic<bool> draining{false};
  std::atomic<int> refused{0};
  std::atomic<int> closedIdle{0};

  // Guards open, perAddress and sessions, which Admit fills on the acceptor's loop and Forget
  // empties on whichever thread drops a session last.
  std::mutex lock;
  std::condition_variable closed;
  int open = 0;
  std::map<std::string, int> perAddress;
  // Weak pointers, so the map keeps no session alive; only pending handlers do.
  std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;

  // Declared after what sessions touch when they go: the context destroys the last of them.
  std::optional<net::ssl::context> tls;
  std::vector<std::unique_ptr<Loop>> loops = MakeLoops(1 + std::max(1, limits.eventThreads));
  std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
  size_t nextLoop = 0;  // touched by the acceptor's loop only
  tcp::acceptor acceptor{loops.front()->context};
  net::steady_timer acceptPause{acceptor.get_executor()};
  net::steady_timer capReportTimer{acceptor.get_executor()};
  net::thread_pool workers;
  std::vector<std::thread> eventThreads;
};

namespace {

template <class Stream>
class Session final : public SessionBase {
public:
  template <class... Args>
  Session(HttpServer::Impl& server, Loop& loop, std::string address, Args&&... streamArgs)
      : _server(server), _loop(loop), _address(std::move(address)), _stream(std::forward<Args>(streamArgs)...),
        _buffer(server.limits.maxHeaderBytes + kIdleReadBytes), _deadline(Tcp().get_executor()),
        _drainTimer(Tcp().get_executor()) {}
  ~Session() override {
    ReportSent(false);
    _server.Forget(this, _address);
  }

  void Start() override {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      WaitIdle();
    } else {
      Arm(_server.limits.headerTimeout);
      // A failed or late handshake just closes: without a TLS session there is no channel on which
      // to send an answer.
      _stream.async_handshake(net::ssl::stream_base::server, [self = Self()](beast::error_code ec) {
        if (ec) return self->Close();
        self->WaitIdle();
      });
    }
  }

  // Idle connections go (see kDrainGrace); the others finish the request they have begun.
  void Drain() override {
    // Posted to the session's own loop because _idle and the timers are used there without a lock.
    // A busy session needs nothing here, as Write sees `draining` and closes after its answer.
    net::post(Tcp().get_executor(), [self = Self()] {
      if (!self->_idle) return;
      // Counted from the last activity, not from now: a connection quiet for 30 ms gets 70 ms
      // more, and one quiet for a second is due at once.
      self->_drainTimer.expires_at(self->_lastActive + kDrainGrace);
      self->_drainTimer.async_wait([self](beast::error_code ec) {
        // Bytes that have arrived but are not yet handled mean a request has begun, so the read is
        // left to finish. Otherwise the cancel makes the idle read fail, and its handler calls
        // Close.
        if (!ec && self->_idle && !self->HasBytes()) self->Tcp().cancel();
      });
    });
  }

  bool CloseIdle() override {
    if (HasBytes()) return false;
    beast::error_code ignored;
    Tcp().socket().cancel(ignored);
    return true;
  }

private:
  std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(_stream); }
  bool HasBytes() {
    beast::error_code ec;
    return _buffer.size() > 0 || Tcp().socket().available(ec) > 0;
  }

  // Beast's own time-outs close the socket, which leaves no way to answer 408; this one cancels.
  void Arm(std::chrono::steady_clock::duration limit) {
    // Clearing the flag ties it to the new step. Setting a new expiry cancels a wait still
    // pending, whose handler then returns on its error, so one timer serves every step in turn.
    _timedOut = false;
    _deadline.expires_after(limit);
    _deadline.async_wait([self = Self()](beast::error_code ec) {
      if (ec) return;  // re-armed or stopped
      self->_timedOut = true;
      beast::error_code ignored;
      self->Tcp().socket().cancel(ignored);
    });
  }

  void WaitIdle() {
    if (_buffer.size() > 0) return ReadHeader();
    _lastActive = std::chrono::steady_clock::now();
    _idle = true;
    if (_server.draining) {
      Arm(kDrainGrace);
    } else {
      Arm(_server.limits.keepAliveTimeout);
    }
    _loop.idle.push_back(*this);
    _stream.async_read_some(_buffer.prepare(kIdleReadBytes), [self = Self()](beast::error_code ec, size_t got) {
      self->_idle = false;
      self->unlink();
      if (ec) return self->Close();
      self->_buffer.commit(got);
      self->ReadHeader();
    });
  }

  void ReadHeader() {
    // A Beast parser serves one message only, so each request gets a fresh one, with its limits
    // set before the first read.
    _parser.emplace();
    _parser->header_limit(static_cast<std::uint32_t>(_server.limits.maxHeaderBytes));
    _parser->body_limit(_server.limits.maxBodyBytes);
    Arm(_server.limits.headerTimeout);
    http::async_read_header(_stream, _buffer, *_parser, [self = Self()](beast::error_code ec, size_t) {
      if (ec) return self->Fail(ec);
      self->ReadBody();
    });
  }

  void ReadBody() {
    Arm(_server.limits.bodyTimeout);
    const auto& header = _parser->get();
    // A body framed by anything but chunked cannot be delimited: proxies and this server would
    // disagree on where it ends.
    if (header.count(http::field::transfer_encoding) > 0 && !_parser->chunked()) return Refuse(400);
    // The client holds its body back until told to go on, so the interim answer must go out before
    // the body is read. If the message is already complete there is nothing to ask for. The text
    // sits in _head because the buffer must outlive the asynchronous write.
    if (!_parser->is_done() && beast::iequals(header[http::field::expect], "100-continue")) {
      _head = "HTTP/1.1 100 Continue\r\n\r\n";
      net::async_write(_stream, net::buffer(_head), [self = Self()](beast::error_code ec, size_t) {
        if (ec) return self->Close();
        self->ReadMessage();
      });
      return;
    }
    ReadMessage();
  }

  void ReadMessage() {
    http::async_read(_stream, _buffer, *_parser, [self = Self()](beast::error_code ec, size_t) {
      if (ec) return self->Fail(ec);
      self->Dispatch();
    });
  }

  // The order matters: a deadline shows up as operation_aborted, which the later test treats as a
  // lost connection, so _timedOut is checked first to answer 408. Errors of the connection itself
  // close without an answer, and what remains is taken as a malformed request and gets 400.
  void Fail(beast::error_code ec) {
    if (ec == http::error::header_limit) return Refuse(431);
    if (ec == http::error::body_limit) return Refuse(413);
    if (_timedOut) return Refuse(408);
    if (ec == http::error::end_of_stream || ec == http::error::partial_message || ec == net::error::operation_aborted ||
        ec.category() == net::error::get_system_category() || ec.category() == net::error::get_misc_category()) {
      return Close();
    }
    Refuse(400);
  }

  // The rest of the input cannot be relied on to start at a new request, so the connection ends
  // after this answer. _isHead may still hold the previous request's value, because Dispatch has
  // not run for this one.
  void Refuse(int status) {
    _keepAlive = false;
    _isHead = false;
    Write(_server.Refusal(status, _address));
  }

  // Everything needed is copied or moved out before _parser.reset(), after which `message` refers
  // to nothing.
  void Dispatch() {
    auto& message = _parser->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.SetTarget(std::string(message.target()));
    for (const auto& field : message) request.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(message.body());
    request.remoteAddress = _address;
    _keepAlive = message.keep_alive();
    _isHttp10 = message.version() == 10;
    _isHead = message.method() == http::verb::head;
    _parser.reset();
    if (_server.quick) {
      HttpResponse response;
      // The quick handler runs on the event loop, so while it works every other connection of that
      // loop waits. When it returns false its response is dropped and a worker starts with a new
      // one.
      if (_server.quick(request, response)) return Write(std::move(response));
    }
    net::post(_server.workers, [self = Self(), request = std::move(request)]() mutable {
      HttpResponse response;
      try {
        self->_server.handler(request, response);
      } catch (const std::exception&) {
        response = self->_server.Refusal(500, self->_address);
      }
      // The worker does not touch the connection's state; the answer goes back to the session's
      // own loop, where Write may use it. No read or write is pending meanwhile, so a deadline
      // that fires during the handler has nothing to cancel, and Write arms a new one.
      net::post(self->Tcp().get_executor(),
                [self, response = std::move(response)]() mutable { self->Write(std::move(response)); });
    });
  }

  void Write(HttpResponse response) {
    _response = std::move(response);
    ++_served;
    _closeAfter = !_keepAlive || _server.draining || _served >= _server.limits.maxRequestsPerConnection;
    const int status = _response.status;
    _head = "HTTP/1.1 " + std::to_string(status) + " " +
            std::string(http::obsolete_reason(static_cast<http::status>(status))) + "\r\n";
    for (const auto& [name, value] : _response.headers) {
      if (beast::iequals(name, "Content-Length") || beast::iequals(name, "Connection")) continue;
      _head += name + ": " + value + "\r\n";
    }
    const bool withBody = !HasNoBody(status) && !_isHead;
    if (!HasNoBody(status)) _head += "Content-Length: " + std::to_string(_response.BodyLength()) + "\r\n";
    // HTTP/1.0 keeps a connection only when the answer says so too.
    _head += _closeAfter ? "Connection: close\r\n\r\n" : _isHttp10 ? "Connection: keep-alive\r\n\r\n" : "\r\n";
    Arm(_server.limits.writeTimeout);
    _bodySent = 0;
    if (!withBody || _response.source) {
      _sent = 0;
      net::async_write(_stream, net::buffer(_head), [self = Self(), withBody](beast::error_code ec, size_t) {
        if (ec) return self->Close();
        if (withBody) return self->SendPiece();
        self->Finish();
      });
      return;
    }
    const std::array<net::const_buffer, 2> pieces = {net::buffer(_head), net::buffer(_response.body)};
    net::async_write(_stream, pieces, [self = Self()](beast::error_code ec, size_t wrote) {
      self->_bodySent = wrote > self->_head.size() ? wrote - self->_head.size() : 0;
      if (ec) return self->Close();
      self->Finish();
    });
  }

  void SendPiece() {
    if (_sent >= _response.sourceLength) return Finish();
    _piece.resize(kPieceBytes);
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(_piece.size(), _response.sourceLength - _sent));
    const size_t got = _response.source(_sent, _piece.data(), want);
    if (got == 0) return Close();  // the file shrank: the promised length cannot be kept
    _sent += got;
    Arm(_server.limits.writeTimeout);
    net::async_write(_stream, net::buffer(_piece.data(), got), [self = Self()](beast::error_code ec, size_t wrote) {
      self->_bodySent += wrote;
      if (ec) return self->Close();
      self->SendPiece();
    });
  }

  // Once per answer: after its last byte, or when it was cut short.
  void ReportSent(bool complete) {
    if (const SentReport sent = std::exchange(_response.sent, nullptr)) sent(_bodySent, complete);
  }

  void Finish() {
    ReportSent(true);
    _response = HttpResponse();
    _piece.clear();
    _piece.shrink_to_fit();
    if (!_closeAfter) return WaitIdle();
    beast::error_code ignored;
    Tcp().socket().shutdown(tcp::socket::shutdown_send, ignored);
    _lingered = 0;
    Arm(kLingerTime);
    Linger();
  }

  // The bytes are thrown away, so they are read below TLS without decrypting them. The deadline
  // set in Finish is not renewed, so kLingerTime bounds the whole phase and kLingerBytes its
  // volume.
  void Linger() {
    _buffer.clear();
    Tcp().async_read_some(_buffer.prepare(kIdleReadBytes), [self = Self()](beast::error_code ec, size_t got) {
      self->_lingered += got;
      if (ec || self->_lingered > kLingerBytes) return self->Close();
      self->Linger();
    });
  }

  void Close() {
    ReportSent(false);
    _deadline.cancel();
    _drainTimer.cancel();
    beast::error_code ignored;
    Tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
    Tcp().close();
  }

  HttpServer::Impl& _server;
  Loop& _loop;
  const std::string _address;
  Stream _stream;
  beast::flat_buffer _buffer;  // big enough for a whole header; bodies pass through it
  std::optional<http::request_parser<http::string_body>> _parser;
  HttpResponse _response;
  std::string _head;
  std::vector<char> _piece;
  std::uint64_t _sent = 0;      // of a file, read and handed on
  std::uint64_t _bodySent = 0;  // of the answer's body, taken by the socket
  size_t _lingered = 0;
  net::steady_timer _deadline;
  net::steady_timer _drainTimer;
  bool _timedOut = false;
  std::chrono::steady_clock::time_point _lastActive = std::chrono::steady_clock::now();
  int _served = 0;
  bool _idle = false;
  bool _keepAlive = true;
  bool _isHead = false;
  bool _isHttp10 = false;
  bool _closeAfter = false;
};

}  // namespace

void HttpServer::Impl::Accept() {
  Loop& loop = NextLoop();
  acceptor.async_accept(loop.context, [this, &loop](beast::error_code ec, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (!ec) {
      Admit(loop, std::move(socket));
      return Accept();
    }
    // Out of descriptors, most likely: try again shortly rather than spin.
    acceptPause.expires_after(std::chrono::milliseconds(20));
    acceptPause.async_wait([this](beast::error_code) {
      if (acceptor.is_open()) Accept();
    });
  });
}

void HttpServer::Impl::Admit(Loop& loop, tcp::socket socket) {
  beast::error_code ec;
  const auto peer = socket.remote_endpoint(ec);
  if (ec) return;
  std::string address = peer.address().to_string();
  bool full = false;
  bool crowded = false;
  {
    std::lock_guard guard(lock);
    int& fromAddress = perAddress[address];
    full = open >= limits.maxConnections || fromAddress >= limits.maxConnectionsPerAddress;
    if (full) {
      if (fromAddress == 0) perAddress.erase(address);
    } else {
      ++open;
      ++fromAddress;
      crowded = open > crowdedAbove;
    }
  }
  if (full) return RefuseBusy(socket, address);
  socket.set_option(tcp::no_delay(true), ec);
  std::shared_ptr<SessionBase> session;
  if (tls) {
    session = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(*this, loop, address, std::move(socket), *tls);
  } else {
    session = std::make_shared<Session<beast::tcp_stream>>(*this, loop, address, std::move(socket));
  }
  {
    std::lock_guard guard(lock);
    sessions.emplace(session.get(), session);
  }
  // Started on its own loop, the only thread that touches its state and its loop's idle list.
  net::post(loop.context, [session] { session->Start(); });
  if (crowded) CloseOldestIdle(loop.index, loops.size(), session.get());
}

void HttpServer::Impl::RefuseBusy(tcp::socket& socket, const std::string& address) {
  ++refused;
  // A short answer on a fresh socket fits its buffer, so this never blocks.
  const HttpResponse busy = Refusal(503, address);
  const std::string text = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(busy.body.size()) + "\r\nConnection: close\r\n\r\n" + busy.body;
  beast::error_code ec;
  socket.non_blocking(true, ec);
  socket.write_some(net::buffer(text), ec);
  socket.shutdown(tcp::socket::shutdown_both, ec);
}

// Starts with the new connection's loop: connections are dealt out in turn, so its oldest idle one
// is nearly the oldest of all. A loop with none (but the new one) passes the task on.
void HttpServer::Impl::CloseOldestIdle(size_t loopIndex, size_t loopsLeft, const SessionBase* spare) {
  if (loopsLeft == 0) return;
  Loop& loop = *loops[loopIndex % loops.size()];
  net::post(loop.context, [this, &loop, loopsLeft, spare] {
    for (auto it = loop.idle.begin(); it != loop.idle.end(); ++it) {
      if (&*it == spare) continue;
      SessionBase& oldest = *it;
      if (!oldest.CloseIdle()) continue;
      loop.idle.erase(it);
      ++closedIdle;
      return;
    }
    CloseOldestIdle(loop.index + 1, loopsLeft - 1, spare);
  });
}

void HttpServer::Impl::ReportCapsEverySecond() {
  capReportTimer.expires_after(std::chrono::seconds(1));
  capReportTimer.async_wait([this](beast::error_code ec) {
    if (ec || !acceptor.is_open()) return;  // the drain reports the rest
    ReportCaps();
    ReportCapsEverySecond();
  });
}

void HttpServer::Impl::ReportCaps() {
  HttpCapReport report;
  report.refused = refused.exchange(0);
  report.closedIdle = closedIdle.exchange(0);
  if (!capReporter || (report.refused == 0 && report.closedIdle == 0)) return;
  {
    std::lock_guard guard(lock);
    report.open = open;
  }
  capReporter(report);
}

// The last session to go wakes Drain, which waits for `open` to reach zero.
void HttpServer::Impl::Forget(SessionBase* session, const std::string& address) {
  std::lock_guard guard(lock);
  sessions.erase(session);
  if (--perAddress[address] <= 0) perAddress.erase(address);
  if (--open == 0) closed.notify_all();
}

namespace {

HttpLimits WithinDescriptors(HttpLimits limits) {
  const int limit = HttpServer::DescriptorLimit();
  limits.maxConnections = std::max(1, std::min(limits.maxConnections, limit - ReservedDescriptors(limit, limits.workerThreads)));
  return limits;
}

}  // namespace

HttpServer::HttpServer(HttpLimits limits, HttpAnswer handler, HttpRefusal refusal, const std::string& tlsCert,
                       const std::string& tlsKey)
    : _impl(std::make_unique<Impl>(WithinDescriptors(limits), std::move(handler), std::move(refusal))) {
  if (tlsCert.empty()) return;
  try {
    auto& tls = _impl->tls.emplace(net::ssl::context::tls_server);
    tls.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 | net::ssl::context::no_sslv3 |
                    net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1);
    tls.use_certificate_chain_file(tlsCert);
    tls.use_private_key_file(tlsKey, net::ssl::context::pem);
  } catch (const std::exception&) {
    throw std::runtime_error("cannot load the TLS certificate or key");
  }
}

HttpServer::~HttpServer() { Drain(std::chrono::seconds(10)); }

// The loops read `quick` without a lock, so this must be called before Listen starts their
// threads.
void HttpServer::AnswerOnLoop(HttpQuickAnswer quick) { _impl->quick = std::move(quick); }

void HttpServer::ReportCaps(HttpCapReporter reporter) { _impl->capReporter = std::move(reporter); }

int HttpServer::MaxConnections() const { return _impl->limits.maxConnections; }

int HttpServer::DescriptorLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return INT_MAX;
  return static_cast<int>(std::min<rlim_t>(files.rlim_cur, INT_MAX));
}

int HttpServer::Listen(const std::string& host, int port) {
  Impl& impl = *_impl;
  try {
    tcp::resolver resolver(impl.acceptor.get_executor());
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service);
    const tcp::endpoint endpoint = found.begin()->endpoint();
    impl.acceptor.open(endpoint.protocol());
    impl.acceptor.set_option(net::socket_base::reuse_address(true));
    impl.acceptor.bind(endpoint);
    impl.acceptor.listen(net::socket_base::max_listen_connections);
  } catch (const std::exception&) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  }
  const int bound = impl.acceptor.local_endpoint().port();
  net::post(impl.acceptor.get_executor(), [&impl] {
    impl.Accept();
    impl.ReportCapsEverySecond();
  });
  for (auto& loop : impl.loops) {
    impl.keepRunning.push_back(net::make_work_guard(loop->context));
    impl.eventThreads.emplace_back([&context = loop->context] { context.run(); });
  }
  return bound;
}

void HttpServer::Drain(std::chrono::milliseconds grace) {
  Impl& impl = *_impl;
  if (impl.draining.exchange(true) || impl.eventThreads.empty()) return;
  std::promise<void> stoppedAccepting;
  net::post(impl.acceptor.get_executor(), [&impl, &stoppedAccepting] {
    // Connections the kernel has completed are taken too: they are owed an answer. No more than
    // its queue holds, though, or clients that keep connecting would keep the drain going.
    beast::error_code ec;
    impl.acceptor.non_blocking(true, ec);
    for (int taken = 0; taken < net::socket_base::max_listen_connections; ++taken) {
      Loop& loop = impl.NextLoop();
      tcp::socket socket(loop.context);
      impl.acceptor.accept(socket, ec);
      if (ec) break;
      impl.Admit(loop, std::move(socket));
    }
    impl.acceptor.close(ec);
    impl.acceptPause.cancel();
    impl.capReportTimer.cancel();
    stoppedAccepting.set_value();
  });
  stoppedAccepting.get_future().wait();
  // Copied out under the lock and drained after it: the copy may be a session's last owner, and
  // a session that goes takes the lock to say so.
  std::vector<std::shared_ptr<SessionBase>> live;
  {
    std::lock_guard guard(impl.lock);
    live.reserve(impl.sessions.size());
    for (const auto& entry : impl.sessions) {
      if (auto session = entry.second.lock()) live.push_back(std::move(session));
    }
  }
  for (const auto& session : live) session->Drain();
  live.clear();
  {
    std::unique_lock guard(impl.lock);
    impl.closed.wait_for(guard, grace, [&impl] { return impl.open == 0; });
  }
  impl.keepRunning.clear();
  for (auto& loop : impl.loops) loop->context.stop();
  for (auto& thread : impl.eventThreads) thread.join();
  impl.workers.join();
  impl.ReportCaps();
}

}  // namespace rw
