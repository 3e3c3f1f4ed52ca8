// Local NFS-e services for tests, each on a TTlsPeer of the test PKI:
//   TNFSeNacionalPeer   the national environment's REST API (client certificate required):
//                       POST <base>/nfse takes {"dpsXmlGZipB64"} and issues one NFS-e per DPS
//                       identifier (the same DPS again answers E0014, without the key);
//                       GET <base>/dps/<id> gives the key of an issued DPS (404 E404 for one
//                       never issued); GET <base>/nfse/<key> the issued document;
//                       POST <base>/nfse/<key>/eventos cancels (event 101101; a second
//                       cancellation of the key answers E0840); GET <base>/nfse/<key>/eventos
//                       /101101/001 gives that event (404 E404 while there is none).
//   TNFSeMunicipioPeer  a municipality on the ABRASF 2.02 system "ModernizacaoPublica"
//                       (SOAP 1.1, the message as escaped text): synchronous and asynchronous
//                       lots, generation, query by RPS and cancellation, one NFS-e per RPS
//                       number and series (an RPS received before answers E10 "RPS já
//                       informado.", a note cancelled before E80 "NFS-e já cancelada.").
// Both remember what they issued while they live, record every request and let a test queue
// a refusal, delay the next answer or drop it (the note is issued all the same, as a server
// does when its answer is lost), and call a hook between issuing and answering. Started on
// construction, stopped on destruction; the switches may be used from any thread. Linked
// only into test programs.
#pragma once

#include <functional>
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

// Called on the peer's thread once a note is issued ("nfse" / "lote", with the DPS
// identifier / "<RPS number>/<series>") or a cancellation registered ("evento" /
// "cancelamento", with the NFS-e key / number), before the answer goes out: where a test
// injects a fault between the authority's acceptance and the client's recording of it. The
// peer's lock is not held, but the peer serves no other connection meanwhile.
using TNFSeAoProcessar = std::function<void(const std::string& operacao, const std::string& id)>;

// One note the peer issued.
struct TNFSeEmitida {
  std::string Id;         // DPS identifier / "<RPS number>/<series>"
  std::string Chave;      // national key / NFS-e number
  std::string Documento;  // the issued NFS-e as the peer sends it (national) / CompNfse
  int Recebidas = 0;      // how many times the DPS / RPS was received
  bool Cancelada = false;
  int Cancelamentos = 0;  // cancellation requests received for it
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
  // The next DPS or event is processed as usual (issued, registered) but the connection
  // closes in the middle of its answer, so the client sees none; once.
  void PerderProximaResposta();
  // The next request is not processed: the connection closes before any answer, as a link
  // that drops on the way in; once.
  void CairProximaConexao();
  void SetAoProcessar(TNFSeAoProcessar gancho);

  std::vector<TNFSeRequisicao> Requisicoes() const;
  // The notes issued, in order.
  std::vector<TNFSeEmitida> Notas() const;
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
  // The same on an ABRASF member (provider text and version of the services INI), whose
  // requests carry the message in their data element and take the answer as the Body.
  std::string ServicosIni(int municipio, const std::string& nome, const std::string& uf,
                          const std::string& provedor, const std::string& versao) const;

  // The next lots are refused with this code and text, `vezes` times.
  void RecusarLotes(const std::string& codigo, const std::string& mensagem, int vezes = 1);
  // The next lot is issued but answered only after `ms` milliseconds; once.
  void AtrasarProximo(int ms);
  // The next lot or cancellation is processed as usual but the connection closes in the
  // middle of its answer; once.
  void PerderProximaResposta();
  void CairProximaConexao();
  void SetAoProcessar(TNFSeAoProcessar gancho);

  std::vector<TNFSeRequisicao> Requisicoes() const;
  // The notes issued, in order.
  std::vector<TNFSeEmitida> Notas() const;
  int Emitidas() const;
  // The lot numbers received, in order.
  std::vector<std::string> Lotes() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
