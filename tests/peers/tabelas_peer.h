// Local stand-ins for the tax-table services, each on a TTlsPeer of its own with the test
// PKI's server certificate:
//   TIBPTPeer  the IBPT web API: GET /api/v1/produtos and /api/v1/servicos with the token and
//              CNPJ it was given, answering the rates of its table as JSON;
//   TNCMPeer   the nomenclature download: GET of one JSON document, sent gzip-compressed to a
//              client that accepts gzip;
//   TGTINPeer  the national GTIN catalogue: SOAP 1.2 consGTIN 1.00 over TLS that requires a
//              client certificate, answering retConsGTIN from its catalogue.
// Each records every request it answered. Started on construction, stopped on destruction;
// settings may change while it serves. Linked only into test programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/peers/tls_peer.h"

namespace qvtest {

// One row of the IBPT peer's table: the rates it answers for a code.
struct TIBPTLinha {
  std::string Codigo;
  int EX = 0;
  std::string Descricao;
  double Nacional = 0, Importado = 0, Estadual = 0, Municipal = 0;
};

class TIBPTPeer {
public:
  // Answers only requests carrying this token and CNPJ (401 otherwise); a code not in the
  // table gets 404. The table starts with NCM 22030000 (EX 0) and NBS 1.0101.10.00.
  TIBPTPeer(std::string token, std::string cnpj);
  ~TIBPTPeer();
  TIBPTPeer(const TIBPTPeer&) = delete;
  TIBPTPeer& operator=(const TIBPTPeer&) = delete;

  void Adicionar(const TIBPTLinha& linha);
  // The validity every answer carries, dd/mm/yyyy; "01/01/2025" to "30/06/2025" at start.
  void SetVigencia(const std::string& inicio, const std::string& fim);
  // Every later request gets this answer instead, until ResponderPelaTabela.
  void ResponderSempre(TPeerResponse resposta);
  void ResponderPelaTabela();
  // "https://127.0.0.1:<port>": the API's address for the component.
  std::string Url() const;
  std::vector<TPeerRequest> Requests() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TNCMPeer {
public:
  static constexpr const char* kCaminho = "/classif/api/publico/nomenclatura/download/json";

  // Serves `documento` at kCaminho (404 elsewhere).
  explicit TNCMPeer(std::string documento);
  ~TNCMPeer();
  TNCMPeer(const TNCMPeer&) = delete;
  TNCMPeer& operator=(const TNCMPeer&) = delete;

  void SetDocumento(std::string documento);
  std::string Url() const;  // of kCaminho
  std::vector<TPeerRequest> Requests() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What the GTIN peer's catalogue registers for one code.
struct TGTINProduto {
  std::string GTIN;
  int tpGTIN = 13;
  std::string xProd;
  std::string NCM;  // as the catalogue keeps it, leading zeros and all (or empty)
  std::string CEST;
};

// One query the GTIN peer answered.
struct TGTINPedido {
  std::string GTIN;           // of consGTIN; empty when the request was refused
  std::string ClientSubject;  // of the certificate the client presented
  std::string Body;           // the HTTP body as received
  std::string Detail;         // why a request was refused (SOAP fault); empty otherwise
};

class TGTINPeer {
public:
  static constexpr const char* kCaminho = "/ws/ccgConsGTIN/ccgConsGTIN.asmx";

  TGTINPeer();
  ~TGTINPeer();
  TGTINPeer(const TGTINPeer&) = delete;
  TGTINPeer& operator=(const TGTINPeer&) = delete;

  void Cadastrar(const TGTINProduto& produto);
  // Answer with retConsGTIN escaped as text inside its wrapper (as some servers do) instead
  // of as XML; default false.
  void SetRespostaEscapada(bool escapada);
  // A services INI whose GTIN sections of every state and environment lead to this peer.
  std::string ServicosIni() const;
  std::string Url() const;  // of kCaminho
  std::vector<TGTINPedido> Pedidos() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
