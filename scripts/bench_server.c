/* Lean stand-in for a Velmor gateway, the download server and the version
 * service, for scripts/bench-updater.py: HTTP/1.1 with keep-alive, over TLS
 * 1.2 (OpenSSL) or plain, one thread per connection, on 127.0.0.1 only.
 * Downloads are sent from a memory map in large TLS writes, uploads are read
 * in 1 MiB blocks and dropped, so that the server is never what limits a
 * transfer. Each firmware transfer is timed from its request head to its last
 * byte and appended to the log file as "download|upload SECONDS BYTES".
 *
 *   cc -O2 -o bench_server bench_server.c -lssl -lcrypto -lpthread
 *   bench_server --firmware FILE --name NAME --log FILE [--cert C --key K]
 *                [--flash-ms N]
 * Prints the port it listens on, then serves until killed. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Size of an upload read, and one quarter of the largest single write in io_write. */
#define BLOCK (1 << 20)
/* Room for a request head plus any bytes read beyond it; a connection whose head does not fit is
   closed. */
#define HEAD_MAX 65536
static const char *FOLDER = "/download/filefold/lin/gwfw-am335x/";
static const char *STATUS = "/api/microcontrollers/0/updateFileProgress";

/* Null when no certificate is given, and then every connection is served in plain text. */
static SSL_CTX *ctx;
static const unsigned char *firmware;
static size_t firmware_size;
static const char *firmware_name = "gwfw-1.2.4.bin";
static FILE *logfile;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
/* Time of the last flash request, read and written under lock; -1 until the first one. */
static double flash_started = -1;
static double flash_ms = 1000;

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

/* Per-connection state. head[] holds received bytes, and serve shifts the consumed part out so the
   next request head starts at the front. */
struct conn {
    int fd;
    SSL *ssl;
    char head[HEAD_MAX];
    size_t have; /* bytes in head[] not yet used */
};

/* SSL_read takes an int, so the request is capped at 1 GiB. End of stream and errors both give -1. */
static long io_read(struct conn *c, void *into, size_t max)
{
    if (c->ssl) {
        int n = SSL_read(c->ssl, into, max > 0x40000000 ? 0x40000000 : (int)max);
        return n > 0 ? n : -1;
    }
    ssize_t n = read(c->fd, into, max);
    return n > 0 ? n : -1;
}

/* Writes in parts of at most 4 MiB, which keeps the int cast for SSL_write valid. With partial
   writes enabled on the context, the pointer advances by whatever each call accepted. */
static int io_write(struct conn *c, const void *data, size_t size)
{
    const char *p = data;
    while (size > 0) {
        size_t part = size > (size_t)BLOCK * 4 ? (size_t)BLOCK * 4 : size;
        long n = c->ssl ? SSL_write(c->ssl, p, (int)part) : write(c->fd, p, part);
        if (n <= 0)
            return -1;
        p += n;
        size -= (size_t)n;
    }
    return 0;
}

/* Sends a keep-alive answer with an exact Content-Length; any status other than 200 is labelled
   "Not Found". */
static int answer(struct conn *c, int status, const char *type, const char *body)
{
    char head[256];
    size_t len = strlen(body);
    int n = snprintf(head, sizeof head,
                     "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\n"
                     "Connection: keep-alive\r\n\r\n",
                     status, status == 200 ? "OK" : "Not Found", type, len);
    if (io_write(c, head, (size_t)n) < 0)
        return -1;
    return io_write(c, body, len);
}

/* The log line is written and flushed under lock so lines from different threads do not
   interleave, e.g. "download 0.123456 1048576". */
static void timed(const char *kind, double start, size_t bytes)
{
    pthread_mutex_lock(&lock);
    fprintf(logfile, "%s %.6f %zu\n", kind, now() - start, bytes);
    fflush(logfile);
    pthread_mutex_unlock(&lock);
}

/* Scans from the first line break, so the request line is never matched; the name must be followed
   directly by a colon. The returned pointer is at the value, after the colon, with any leading
   blank left in place. */
static const char *header(const char *head, const char *name)
{
    size_t len = strlen(name);
    for (const char *p = strstr(head, "\r\n"); p && p[2]; p = strstr(p + 2, "\r\n"))
        if (strncasecmp(p + 2, name, len) == 0 && p[2 + len] == ':')
            return p + 3 + len;
    return NULL;
}

/* One request whose head ends at head[end]; 0 to go on, -1 to close. */
static int serve(struct conn *c, size_t end)
{
    double start = now();
    char method[16] = "", path[1024] = "";
    /* end points just past the last header line's CRLF, so this overwrites the first byte of the
       blank line's CRLF and terminates the head for sscanf and header(). */
    c->head[end - 2] = '\0';
    if (sscanf(c->head, "%15s %1023s", method, path) != 2)
        return -1;
    const char *length = header(c->head, "Content-Length");
    long long body = length ? atoll(length) : 0;
    const char *expect = header(c->head, "Expect");
    /* Bytes after the head that already arrived. */
    size_t extra = c->have - end - 2;
    memmove(c->head, c->head + end + 2, extra);
    c->have = extra;

    if (strcmp(method, "POST") == 0) {
        if (expect && strstr(expect, "100-continue")
            && io_write(c, "HTTP/1.1 100 Continue\r\n\r\n", 25) < 0)
            return -1;
        long long left = body;
        /* Body bytes that came with the head are taken from the buffer first, and only the rest is
           read from the socket. */
        size_t used = (size_t)(extra < (size_t)left ? (long long)extra : left);
        left -= (long long)used;
        memmove(c->head, c->head + used, c->have - used);
        c->have -= used;
        /* One block per thread, allocated on its first upload and kept for the thread's life. */
        static __thread char *block;
        if (!block)
            block = malloc(BLOCK);
        while (left > 0) {
            long n = io_read(c, block, left < BLOCK ? (size_t)left : BLOCK);
            if (n <= 0)
                return -1;
            left -= n;
        }
        if (strcmp(path, "/api/firmware/updateFile") == 0)
            timed("upload", start, (size_t)body);
        /* Starts the simulated flash whose progress the status path reports. */
        if (strcmp(path, "/api/microcontrollers/0/updateFile") == 0) {
            pthread_mutex_lock(&lock);
            flash_started = now();
            pthread_mutex_unlock(&lock);
        }
        return answer(c, 200, "application/json", "{}");
    }
    if (strcmp(path, "/api/state") == 0)
        return answer(c, 200, "application/json", "{\"version\":\"1.2.3\",\"model\":\"GW222-R58\"}");
    if (strcmp(path, STATUS) == 0) {
        pthread_mutex_lock(&lock);
        double started = flash_started;
        pthread_mutex_unlock(&lock);
        /* Reports "No info" before any flash request; then, with flash_ms 1000, "Writing" until
           one second has passed and "Flash complete" after that. */
        const char *info = started < 0                              ? "No info"
                           : (now() - started) * 1000 < flash_ms ? "Writing"
                                                                  : "Flash complete";
        char json[64];
        snprintf(json, sizeof json, "{\"info\":\"%s\"}", info);
        return answer(c, 200, "application/json", json);
    }
    /* Prefix match, so any query string gets the same version text. */
    if (strncmp(path, "/home/download/GetversionSW.asp", 31) == 0)
        return answer(c, 200, "text/plain", "VER. 1.000");
    size_t folder = strlen(FOLDER);
    /* The file name must follow the folder exactly, with nothing after it. */
    if (strncmp(path, FOLDER, folder) == 0 && strcmp(path + folder, "versions.json") == 0) {
        char json[512];
        snprintf(json, sizeof json,
                 "{\"versions\":[{\"file_name\":\"%s\",\"version\":\"1.2.4\"},"
                 "{\"file_name\":\"gwfw-1.2.3.bin\",\"version\":\"1.2.3\"}]}",
                 firmware_name);
        return answer(c, 200, "application/json", json);
    }
    if (strncmp(path, FOLDER, folder) == 0 && strcmp(path + folder, firmware_name) == 0) {
        char head[256];
        int n = snprintf(head, sizeof head,
                         "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                         "Content-Length: %zu\r\nConnection: keep-alive\r\n\r\n",
                         firmware_size);
        if (io_write(c, head, (size_t)n) < 0 || io_write(c, firmware, firmware_size) < 0)
            return -1;
        timed("download", start, firmware_size);
        /* The download returns 0 like the other paths, so the connection stays open for the next
           request. */
        return 0;
    }
    return answer(c, 404, "text/plain", "not found");
}

static void *connection(void *arg)
{
    struct conn *c = arg;
    int one = 1;
    setsockopt(c->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (ctx) {
        c->ssl = SSL_new(ctx);
        SSL_set_fd(c->ssl, c->fd);
        if (SSL_accept(c->ssl) <= 0)
            goto done;
    }
    for (;;) {
        /* Several requests can already be in the buffer; each found head is served before more
           bytes are read. */
        char *end = memmem(c->head, c->have, "\r\n\r\n", 4);
        if (end) {
            if (serve(c, (size_t)(end - c->head) + 2) < 0)
                break;
            continue;
        }
        /* A full buffer without a head terminator ends the connection. */
        if (c->have == sizeof c->head)
            break;
        long n = io_read(c, c->head + c->have, sizeof c->head - c->have);
        if (n <= 0)
            break;
        c->have += (size_t)n;
    }
done:
    if (c->ssl) {
        SSL_shutdown(c->ssl);
        SSL_free(c->ssl);
    }
    close(c->fd);
    free(c);
    return NULL;
}

int main(int argc, char **argv)
{
    const char *cert = NULL, *key = NULL, *path = NULL, *log = "/dev/null";
    /* Options are read in pairs; an unknown option skips its value, and a last option with no
       value is ignored. */
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--cert")) cert = argv[i + 1];
        else if (!strcmp(argv[i], "--key")) key = argv[i + 1];
        else if (!strcmp(argv[i], "--firmware")) path = argv[i + 1];
        else if (!strcmp(argv[i], "--name")) firmware_name = argv[i + 1];
        else if (!strcmp(argv[i], "--log")) log = argv[i + 1];
        else if (!strcmp(argv[i], "--flash-ms")) flash_ms = atof(argv[i + 1]);
    }
    /* Ignoring SIGPIPE makes a write to a closed peer fail with an error instead of ending the
       process. */
    signal(SIGPIPE, SIG_IGN);
    logfile = fopen(log, "a");
    if (!logfile)
        return perror(log), 1;
    if (path) {
        int fd = open(path, O_RDONLY);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) < 0)
            return perror(path), 1;
        firmware_size = (size_t)st.st_size;
        /* An empty file still maps one byte, because mmap rejects a zero length. */
        firmware = mmap(NULL, firmware_size ? firmware_size : 1, PROT_READ, MAP_PRIVATE, fd, 0);
        if (firmware == MAP_FAILED)
            return perror("mmap"), 1;
        madvise((void *)firmware, firmware_size, MADV_SEQUENTIAL | MADV_WILLNEED);
    }
    if (cert) {
        ctx = SSL_CTX_new(TLS_server_method());
        /* TLS 1.2 and one cipher for every client, so that the figures of
         * the updater and of curl compare the same work. */
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
        SSL_CTX_set_cipher_list(ctx, "ECDHE-RSA-AES128-GCM-SHA256");
        /* With a single cipher allowed, client and server choose the same one either way. */
        SSL_CTX_set_options(ctx, SSL_OP_CIPHER_SERVER_PREFERENCE);
        SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_RELEASE_BUFFERS);
        if (SSL_CTX_use_certificate_file(ctx, cert, SSL_FILETYPE_PEM) <= 0
            || SSL_CTX_use_PrivateKey_file(ctx, key, SSL_FILETYPE_PEM) <= 0) {
            ERR_print_errors_fp(stderr);
            return 1;
        }
    }
    int server = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    /* Zeroing leaves the port at 0, so bind takes a free port from the kernel, and getsockname
       reads that port back. */
    struct sockaddr_in addr = {0};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(server, (struct sockaddr *)&addr, sizeof addr) < 0 || listen(server, 64) < 0
        || getsockname(server, (struct sockaddr *)&addr, &len) < 0)
        return perror("listen"), 1;
    /* The port is the only line on stdout; it is flushed so a script reading the pipe gets it at
       once. */
    printf("%d\n", ntohs(addr.sin_port));
    fflush(stdout);
    for (;;) {
        int fd = accept(server, NULL, NULL);
        if (fd < 0)
            continue;
        /* calloc gives ssl NULL and have 0, which connection() relies on for plain connections and
           an empty buffer. */
        struct conn *c = calloc(1, sizeof *c);
        c->fd = fd;
        pthread_t thread;
        /* If the thread cannot start, the connection is closed here, because no thread will free
           it. */
        if (pthread_create(&thread, NULL, connection, c) != 0) {
            close(fd);
            free(c);
            continue;
        }
        pthread_detach(thread);
    }
}
