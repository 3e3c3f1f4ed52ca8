// TNFSeLegadoPeer: a municipality as the older NFS-e component's national-model 2.02 layout
// speaks to it (the provider files of tests/fixtures/nfse_legacy/ws: SOAP 1.2, the message as
// XML inside nfseDadosMsg, the answer escaped inside outputXML), on a TTlsPeer that demands
// the test PKI's client certificate. It keeps what a municipality keeps: one NFS-e per RPS
// (number, series and type), the lotes it received under their protocols, the
// cancellations. An RPS received again is refused "E10 RPS já informado." and issues nothing;
// a lote may wait unprocessed for a number of later requests, as a server's queue does.
// Operations: RecepcionarLoteRps, RecepcionarLoteRpsSincrono, ConsultarLoteRps,
// ConsultarNfsePorRps, CancelarNfse. Started on construction; the switches may be used from
// any thread; the hooks run on the peer's thread before the answer goes. Tests only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

class TNFSeLegadoPeer {
public:
  TNFSeLegadoPeer();
  ~TNFSeLegadoPeer();
  TNFSeLegadoPeer(const TNFSeLegadoPeer&) = delete;
  TNFSeLegadoPeer& operator=(const TNFSeLegadoPeer&) = delete;

  // "127.0.0.1:<port>", the NomeURL_H of a Cidades.ini.
  std::string HostPorta() const;

  // The next answer of `operacao` ("RecepcionarLoteRps", "CancelarNfse"...) is cut in the
  // middle of its body after the work was done (the NFS-e issued, the lote taken); once.
  void DerrubarProximaResposta(const std::string& operacao);
  // Each lote received from now on waits unprocessed until `pedidos` more requests came in
  // (0, the default: processed on receipt).
  void ProcessarLotesApos(int pedidos);
  // The next RPS processed is refused with this code and text; once.
  void RecusarProximoRps(const std::string& codigo, const std::string& mensagem);
  // Called with the NFS-e number once one is issued, or cancelled.
  void AoEmitir(std::function<void(const std::string& numero)> f);
  void AoCancelar(std::function<void(const std::string& numero)> f);

  struct TNFSe {
    std::string numero, codigoVerificacao, protocolo, lote;
    std::string rps, serie, tipo;
    std::string rpsRecebido;  // the signed <Rps> element as it came in the lote
    std::string compNfse;     // the NFS-e as every answer gives it (cancellation included)
    bool cancelada = false;
  };
  // What was issued, in order.
  std::vector<TNFSe> Emitidas() const;
  // How many times an RPS ("<numero>/<serie>/<tipo>") came in a lote.
  int Recebido(const std::string& rps) const;

  struct TPedido {
    std::string operacao;  // "RecepcionarLoteRps"...
    std::string mensagem;  // the content of nfseDadosMsg
    std::string resposta;  // the answer inside outputXML, unescaped
  };
  std::vector<TPedido> Pedidos() const;
  int Pedidos(const std::string& operacao) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
