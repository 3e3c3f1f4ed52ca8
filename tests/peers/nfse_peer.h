// Local NFS-e services for tests, each on a TTlsPeer of the test PKI:
//   TNFSeNacionalPeer   the national environment's REST API (client certificate required):
//                       POST <base>/nfse takes {"dpsXmlGZipB64"} and issues one NFS-e per DPS
//                       identifier (the same DPS again answers E0014); GET <base>/dps/<id>
//                       gives the key of an issued DPS; GET <base>/nfse/<key> the issued
//                       document; POST <base>/nfse/<key>/eventos cancels (event 101101);
//                       GET <base>/nfse/<key>/eventos/101101/001 gives that event.
//   TNFSeMunicipioPeer  a municipality on the ABRASF 2.02 system "ModernizacaoPublica"
//                       (SOAP 1.1, the message as escaped text): synchronous and asynchronous
//                       lots, generation, query by RPS and cancellation, one NFS-e per RPS
//                       number and series.
// Both remember what they issued while they live, record every request and let a test queue
// a refusal or delay the next answer (the note is issued all the same, as a server does when
// its answer is lost). Started on construction, stopped on destruction; the switches may be
// used from any thread. Linked only into test programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

// One request the peer answered.
struct TNFSeRequisicao {
  std::string Operacao;  // "nfse", "dps", "consulta", "evento", "consultaEvento"; the SOAP
                         // operation for the municipality ("RecepcionarLoteRpsSincrono"...)
  std::string Caminho;   // the request path
  std::string Documento; // the document received (the DPS, the event request, the ABRASF message)
  std::string Resposta;  // the HTTP body answered
};

class TNFSeNacionalPeer {
public:
  TNFSeNacionalPeer();
  ~TNFSeNacionalPeer();
  TNFSeNacionalPeer(const TNFSeNacionalPeer&) = delete;
  TNFSeNacionalPeer& operator=(const TNFSeNacionalPeer&) = delete;

  // "https://127.0.0.1:<port>/sefin".
  std::string Url() const;
  // A services INI putting the municipality (IBGE code, name, state) on the national
  // provider, version 1.01, every service at this peer.
  std::string ServicosIni(int municipio, const std::string& nome, const std::string& uf) const;

  // The next DPS is refused with this code and text (nothing issued); once.
  void RecusarProximo(const std::string& codigo, const std::string& descricao);
  // The next DPS is issued but answered only after `ms` milliseconds; once.
  void AtrasarProximo(int ms);

  std::vector<TNFSeRequisicao> Requisicoes() const;
  // DPS identifiers issued so far, and how many times each was received.
  int Emitidas() const;
  int Recebidas(const std::string& idDps) const;
  // The key of the NFS-e issued for a DPS identifier; "" when none.
  std::string Chave(const std::string& idDps) const;
  bool Cancelada(const std::string& chave) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TNFSeMunicipioPeer {
public:
  TNFSeMunicipioPeer();
  ~TNFSeMunicipioPeer();
  TNFSeMunicipioPeer(const TNFSeMunicipioPeer&) = delete;
  TNFSeMunicipioPeer& operator=(const TNFSeMunicipioPeer&) = delete;

  std::string Url() const;
  // A services INI putting the municipality on "ModernizacaoPublica" 2.02 at this peer.
  std::string ServicosIni(int municipio, const std::string& nome, const std::string& uf) const;

  // The next lots are refused with this code and text, `vezes` times.
  void RecusarLotes(const std::string& codigo, const std::string& mensagem, int vezes = 1);
  // The next lot is issued but answered only after `ms` milliseconds; once.
  void AtrasarProximo(int ms);

  std::vector<TNFSeRequisicao> Requisicoes() const;
  int Emitidas() const;
  // The lot numbers received, in order.
  std::vector<std::string> Lotes() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
