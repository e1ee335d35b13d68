"""trafo-web under clients that stall it: connections that send a byte now and then, too many
connections, requests that wait for a place to design, clients that leave long designs, the
server's end meanwhile; the host names it answers to; bodies refused before they are read."""

import http.client
import os
import signal
import socket
import subprocess
import threading
import time

import pytest

from conftest import Server, form, multipart, post, program, request

# Clients enough to hold every worker of a pool of one for each processor (at least 8), within
# the 32 connections that one peer may have open.
STALLERS = min(30, max(14, (os.cpu_count() or 1) + 1))

# A box so wide that every design on it takes minutes.
WIDE = dict(b_hi="1e9", j_hi="1e9", x_hi="1e9", y_hi="1e9", z_hi="1e9")


def connect(server, source=None, timeout=10):
    """A connection to the server from the address `source` (127.0.0.x: another peer)."""
    try:
        return socket.create_connection((server.host, server.port), timeout=timeout,
                                        source_address=(source, 0) if source else None)
    except OSError as e:
        if source:
            pytest.skip(f"no connection from {source}: {e}")
        raise


def until_closed(sock, seconds):
    """What the server sends until it closes the connection, within `seconds`; None if it keeps
    the connection open that long."""
    deadline = time.monotonic() + seconds
    data = b""
    while time.monotonic() < deadline:
        sock.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            chunk = sock.recv(65536)
        except socket.timeout:
            break
        except ConnectionResetError:
            return data
        if not chunk:
            return data
        data += chunk
    return None


class Dribbler:
    """Sends one byte on each of `sockets` every `pause` seconds until stopped."""

    def __init__(self, sockets, pause=0.2):
        self.sockets, self.pause = sockets, pause
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopped.wait(self.pause):
            for s in self.sockets:
                try:
                    s.send(b"G")
                except OSError:
                    pass

    def stop(self):
        self.stopped.set()
        self.thread.join()
        for s in self.sockets:
            s.close()


def get(server, timeout=5, host=None):
    connection = http.client.HTTPConnection(server.host, server.port, timeout=timeout)
    try:
        connection.request("GET", "/", headers={"Host": host or f"{server.host}:{server.port}"})
        response = connection.getresponse()
        return response.status, response.read()
    finally:
        connection.close()


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    pytest.fail(f"not within {seconds} s: {what}")


def test_clients_that_send_a_byte_now_and_then_do_not_stop_the_page():
    own = Server()
    dribblers = Dribbler([connect(own, "127.0.0.2") for _ in range(STALLERS)], pause=0.5)
    try:
        for s in dribblers.sockets:
            s.send(b"G")
        # Each holds only its own connection.
        assert get(own)[0] == 200
    finally:
        dribblers.stop()
        assert own.stop() == 0


# A request that does not come whole within --request-time is dropped.
SLOW_REQUESTS = [
    (b"", "a header sent a byte at a time"),
    (b"POST / HTTP/1.1\r\nHost: {host}\r\nContent-Length: 1000\r\n"
     b"Content-Type: application/x-www-form-urlencoded\r\n\r\n", "a body sent a byte at a time"),
]


@pytest.mark.parametrize("header, reason", SLOW_REQUESTS, ids=[r[1] for r in SLOW_REQUESTS])
def test_a_request_comes_whole_within_its_time(header, reason):
    own = Server("--request-time", "1")
    sock = connect(own)
    sock.send(header.replace(b"{host}", f"{own.host}:{own.port}".encode()))
    dribbler = Dribbler([sock])
    try:
        answer = until_closed(sock, 10)
        assert answer is not None, reason
        assert answer == b"" or answer.startswith(b"HTTP/1.1 400"), answer
    finally:
        dribbler.stop()
        assert own.stop() == 0


def test_connections_are_bounded_in_all_and_per_peer():
    own = Server("--max-connections", "4", "--max-peer-connections", "2")
    held = []
    try:
        held += [connect(own, "127.0.0.2") for _ in range(2)]
        third = connect(own, "127.0.0.2")
        refused = until_closed(third, 5)
        third.close()
        assert refused is not None and refused.startswith(b"HTTP/1.1 503"), refused
        assert get(own)[0] == 200  # another peer is still answered
        held += [connect(own, "127.0.0.3") for _ in range(2)]
        fifth = connect(own)
        refused = until_closed(fifth, 5)
        fifth.close()
        assert refused is not None and refused.startswith(b"HTTP/1.1 503"), refused
        assert b"too many connections" in refused
    finally:
        for s in held:
            s.close()
    # The connections given up are counted off at once.
    wait_for(lambda: get(own)[0] == 200, 10, "a connection taken once others are closed")
    assert own.stop() == 0


LONG_RUN = form(action="csv", search="thorough", vary="sweep", sweep_name="F",
                sweep_values="50:2000:10000")


def send_post(server, fields):
    """A connection that has posted `fields` and waits for the answer."""
    content_type, body = multipart(fields)
    connection = http.client.HTTPConnection(server.host, server.port, timeout=60)
    connection.request("POST", "/", body=body, headers={"Host": f"{server.host}:{server.port}",
                                                        "Content-Type": content_type})
    return connection


def test_requests_waiting_for_a_place_hold_no_reader_of_other_requests():
    own = Server()
    waiting = []
    try:
        # Four design and the others wait for a place: as many as the processors, or the HTTP
        # library's workers for them (at least 8), and within the connections of one peer.
        waiting = [send_post(own, LONG_RUN) for _ in range(STALLERS)]
        assert get(own)[0] == 200
    finally:
        for c in waiting:
            c.close()
        assert own.stop() == 0


def all_places_taken(server):
    return post(server, form(action="design")).status == 503


# Each kind of request, on the wide box: it holds its place until its client leaves.
KINDS = [
    (dict(action="design"), "a design"),
    (dict(action="design", vary="sweep", sweep_name="F", sweep_values="50:2000:9"), "a sweep"),
    (dict(action="design", vary="front", pareto="kpd:5"), "a front"),
    (dict(action="design", search="built", U1="230", U2="12", vary="front", pareto="kpd:3"),
     "a front of designs as built"),
    (dict(action="design", cores="ei", U1="230", U2="12", F="50"), "a catalogue's cores"),
    (dict(action="csv"), "a download"),
    (dict(action="svg", vary="sweep", sweep_name="F", sweep_values="50:2000:9"), "a sweep's chart"),
    (dict(action="svg", vary="front", pareto="kpd:5"), "a front's chart"),
]


@pytest.fixture(scope="module")
def quick_queue():
    """A server whose designs wait a second for a place, so that a full server says so soon."""
    s = Server("--queue-wait", "1")
    yield s
    assert s.stop() == 0


@pytest.mark.parametrize("changes, reason", KINDS, ids=[k[1] for k in KINDS])
def test_a_client_that_leaves_frees_its_place(quick_queue, changes, reason):
    own = quick_queue
    posts = [send_post(own, form(**WIDE, **changes)) for _ in range(4)]  # every place
    try:
        wait_for(lambda: all_places_taken(own), 20, f"four of {reason} under way")
    finally:
        for c in posts:
            c.close()
    wait_for(lambda: post(own, form(action="design")).status == 200, 20,
             f"a design answered once the clients of {reason} left")


def test_a_full_server_says_so_in_the_pages_language(quick_queue):
    own = quick_queue
    posts = [send_post(own, form(**WIDE, action="design")) for _ in range(4)]  # every place
    try:
        wait_for(lambda: all_places_taken(own), 20, "four designs under way")
        russian = post(own, form(action="design"))
        english = post(own, form(action="design", lang="en"))
        assert (russian.status, english.status) == (503, 503)
        assert "сервер занят расчётами" in russian.text, russian.text
        assert "the server is busy designing" in english.text, english.text
    finally:
        for c in posts:
            c.close()
    wait_for(lambda: post(own, form(action="design")).status == 200, 20,
             "a design answered once the clients left")


# The server ends within a second or two whatever its clients do.
ENDINGS = [
    (signal.SIGTERM, "dribble", "SIGTERM while a client sends a byte now and then"),
    (signal.SIGINT, "dribble", "Ctrl-C while a client sends a byte now and then"),
    (signal.SIGTERM, "fronts", "SIGTERM while fronts of the wide box take every place"),
]


@pytest.mark.parametrize("ending, clients, reason", ENDINGS, ids=[e[2] for e in ENDINGS])
def test_the_server_ends_at_once(ending, clients, reason):
    own = Server("--queue-wait", "1")
    held, dribbler = [], None
    try:
        if clients == "dribble":
            sock = connect(own)
            sock.send(b"GET / HTTP/1.1\r\n")
            dribbler = Dribbler([sock])
            # The server has begun reading it: a request after it is answered.
            assert get(own)[0] == 200
        else:
            held = [send_post(own, form(**WIDE, vary="front", pareto="kpd:5")) for _ in range(4)]
            wait_for(lambda: all_places_taken(own), 20, "four fronts under way")
        own.process.send_signal(ending)
        try:
            status = own.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pytest.fail(f"still serving 5 s after {reason}")
        assert status == 0, reason
    finally:
        if dribbler:
            dribbler.stop()
        for c in held:
            c.close()
        own.stop()


def ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


HOSTS = [
    # (options, names answered, names refused, reason)
    (["--host", "127.0.0.2"], ["127.0.0.2", "localhost"], ["127.0.0.1", "attacker.example"],
     "a loopback address other than 127.0.0.1"),
    (["--host", "0.0.0.0"], [socket.gethostname(), "127.0.0.1", "localhost", "0.0.0.0"],
     ["attacker.example", "[::1]"], "every IPv4 address of this computer"),
    (["--host", "0.0.0.0", "--allow-host", "Trafo.Example"], ["trafo.example", "TRAFO.example"],
     ["attacker.example", "example"], "a public name"),
    (["--host", "::"], [socket.gethostname(), "[::1]", "[0:0::1]", "127.0.0.1"],
     ["attacker.example"], "every address of this computer, IPv6 as well"),
]


@pytest.mark.parametrize("options, answered, refused, reason", HOSTS, ids=[h[3] for h in HOSTS])
def test_the_host_names_follow_the_address_served(options, answered, refused, reason):
    if "::" in options and not ipv6_loopback():
        pytest.skip("no IPv6 on this computer")
    own = Server(*options)
    try:
        # Where the test reaches the server; the Host header varies.
        own.host = {"127.0.0.2": "127.0.0.2", "::": "::1"}.get(options[1], "127.0.0.1")
        for name in answered:
            assert get(own, host=f"{name}:{own.port}")[0] == 200, name
        for name in refused:
            status, body = get(own, host=f"{name}:{own.port}")
            assert status == 403 and b"answers only at its own address" in body, name
        first = answered[0]
        own_origin = {"Host": f"{first}:{own.port}", "Origin": f"http://{first}:{own.port}"}
        assert post(own, form(action="data"), headers=own_origin).status == 200
        other = dict(own_origin, Origin=f"http://attacker.example:{own.port}")
        assert post(own, form(action="data"), headers=other).status == 403
    finally:
        assert own.stop() == 0


def test_the_server_tells_the_host_names_it_answers_at():
    own = Server("--host", "0.0.0.0", "--allow-host", "trafo.example")
    own.process.send_signal(signal.SIGTERM)
    _, told = own.process.communicate(timeout=10)
    assert own.stop() == 0
    names = told.decode().split("answering at the host names ")[1].splitlines()[0].split(", ")
    assert {"0.0.0.0", "localhost", socket.gethostname().lower(), "trafo.example"} <= set(names)


def test_bodies_beyond_their_limit_are_refused_at_once(server):
    urlencoded = request(server, "POST", "/", body=b"a=" + b"x" * 9000, headers={
        "Content-Type": "application/x-www-form-urlencoded",
        "Origin": f"http://{server.host}:{server.port}"})
    assert urlencoded.status == 413
    assert "a form sent URL-encoded is at most 8192 bytes" in urlencoded.text
    # A length above the limit with less sent: the answer comes without waiting for the rest.
    sock = connect(server)
    try:
        sock.send(f"POST / HTTP/1.1\r\nHost: {server.host}:{server.port}\r\n"
                  "Content-Type: multipart/form-data; boundary=x\r\n"
                  "Content-Length: 2000000\r\n\r\n--x\r\n".encode())
        answer = until_closed(sock, 5)
    finally:
        sock.close()
    assert answer is not None and answer.startswith(b"HTTP/1.1 413"), answer
    assert b"larger than 1048576 bytes" in answer
    # A body of no stated length is not read at all.
    sock = connect(server)
    try:
        sock.send(f"POST / HTTP/1.1\r\nHost: {server.host}:{server.port}\r\n"
                  "Transfer-Encoding: chunked\r\n\r\n".encode())
        answer = until_closed(sock, 5)
    finally:
        sock.close()
    assert answer is not None and answer.startswith(b"HTTP/1.1 411"), answer


BAD_OPTIONS = [
    (["--max-connections", "0"], "--max-connections: '0' is not a count from 1 to 1000"),
    (["--max-peer-connections", "1001"], "is not a count from 1 to 1000"),
    (["--request-time", "0"], "--request-time: '0' is not a time in seconds above 0"),
    (["--queue-wait", "-1"], "--queue-wait: '-1' is not a time in seconds from 0"),
    (["--allow-host", "evil.example/x"], "--allow-host: 'evil.example/x' is not a host name"),
    (["--allow-host"], "--allow-host needs a value"),
]


@pytest.mark.parametrize("args, message", BAD_OPTIONS, ids=[" ".join(b[0]) for b in BAD_OPTIONS])
def test_a_bad_limit_or_name_is_a_usage_error(args, message):
    done = subprocess.run([program("TRAFO_WEB"), *args], capture_output=True, timeout=30)
    assert done.returncode == 64 and message in done.stderr.decode(), done.stderr
