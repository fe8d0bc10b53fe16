#pragma once
// A throwaway self-signed certificate for 127.0.0.1, so that clients can be tested over TLS
// with verification on: they trust the server only when given the certificate file written here.
#include <memory>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace devserver {

class TlsIdentity {
 public:
  // Makes a key and a certificate and writes the certificate (PEM) to `certFile`.
  static std::unique_ptr<TlsIdentity> Make(const std::string& certFile, std::string* error);
  ~TlsIdentity();

  X509* Cert() const { return cert_; }
  EVP_PKEY* Key() const { return key_; }

 private:
  TlsIdentity() = default;
  X509* cert_ = nullptr;
  EVP_PKEY* key_ = nullptr;
};

}  // namespace devserver
