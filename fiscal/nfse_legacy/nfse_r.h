// The reader of RPS and NFS-e documents of the older NFS-e component: it tells by markers in
// the text (Leitor.Arquivo) whether it holds an NFS-e or an RPS, takes the layout family
// and version from the provider and reads the text with that family's reader into NFSe,
// which the caller owns and which is not cleared first. Each note owns one, and the reader
// of returned lists makes one per NFS-e.
//
// The family readers are those of the legacy layouts; this build carries none, so a text
// of a family that has a reader refuses with a clear message, and one of a family without a
// reader gives false. A caller may substitute a reader of its own (LerXml is virtual).
// Not thread-safe: one reader, one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse_legacy/conversao.h"

namespace dfe {
class TLeitor;
}

namespace nfse_legacy {

struct TNFSe;

// Carried for the callers; the reader does not consult them.
struct TLeitorOpcoes {
  std::string PathArquivoMunicipios;
  std::string PathArquivoTabServicos;
};

class TNFSeR {
public:
  // Bound to `nfse`, which outlives the reader and is not freed with it.
  explicit TNFSeR(TNFSe& nfse);
  virtual ~TNFSeR();
  TNFSeR(const TNFSeR&) = delete;
  TNFSeR& operator=(const TNFSeR&) = delete;

  // The tag reader; its Arquivo is the document to read.
  dfe::TLeitor& Leitor() { return *leitor_; }
  TLeitorOpcoes& Opcoes() { return opcoes_; }

  TNFSe* NFSe;  // the document filled; not owned
  std::string VersaoXML;
  TnfseProvedor Provedor = proNenhum;  // given, or the one the reader worked with
  bool TabServicosExt = false;
  TnfseProvedor ProvedorConf = proNenhum;  // the configured provider, the last fallback
  std::string PathIniCidades;              // folder of "Cidades.ini"
  TVersaoNFSe VersaoNFSe = ve100;
  TLayOutXML LayoutXML = loNone;
  TnfseSimNao Producao = snSim;

  // False when the text holds none of the NFS-e markers ("<Nfse", "<CompNfse", "<Nota>",
  // "<infNFSe "... tested first) nor of the RPS markers ("<Rps", "<rps", "<RPS", "<nfd"), or
  // when the provider's family has no reader for that kind of document; otherwise the family
  // reader's result. A family whose reader this build does not carry raises
  // dfe::ERUViDFeException "Leitura de <NFS-e|RPS> do layout <family> não disponível".
  virtual bool LerXml();

  // Whether the text holds an NFS-e marker, or else an RPS marker.
  static bool ContemMarcaNFSe(const std::string& texto);
  static bool ContemMarcaRPS(const std::string& texto);

protected:
  virtual bool LerNFSe();
  virtual bool LerRPS();

private:
  std::unique_ptr<dfe::TLeitor> leitor_;
  TLeitorOpcoes opcoes_;
};

// Makes the reader bound to a note's model.
using TCriarLeitorNFSe = std::function<std::unique_ptr<TNFSeR>(TNFSe&)>;

}  // namespace nfse_legacy
