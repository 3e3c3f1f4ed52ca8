// The messages of two MDF-e queries: the situation of one manifest by key (consSitMDFe and
// its reply retConsSitMDFe, which also reads the synchronous reception's reply) and the
// issuer's manifests not yet closed (consMDFeNaoEnc / retConsMDFeNaoEnc). Requests are built
// as text on one line, without declaration; replies are read with the core's XML document,
// children found by local name. Readers answer false for an empty or unreadable text, with
// the fields read before the failure kept. One message, one thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/mdfe/eventos/ret_evento_mdfe.h"
#include "fiscal/mdfe/model/mdfe.h"  // TProcInfraSA
#include "fiscal/nfe/model/proc_dfe.h"
#include "platform/rtl/owned_collection.h"

namespace mdfe {

inline constexpr const char* kAtributoNamespaceMDFe =
    "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"";

struct TConsSitMDFe {
  dfe::TRUViTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string chMDFe;
  std::string Versao;
  std::string GerarXML() const;
  // The key from its first pair of digits on + "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

struct TConsMDFeNaoEnc {
  dfe::TRUViTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string CNPJCPF;
  std::string Versao;
  // CNPJ for 14 letters and digits, CPF otherwise.
  std::string GerarXML() const;
};

class TRetConsSitMDFe {
public:
  explicit TRetConsSitMDFe(const std::string& versao = "3.00");

  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chMDFe;
  nfe::TProcDFe protMDFe;
  std::string XMLprotMDFe;  // the protocol element, tags included
  TProcInfraSA procInfraSA;
  TRetEventoMDFeCollection procEventoMDFe;
  std::string XmlRetorno;

  // The protocol only for cStat 100, 101 and 132; the events for every status.
  bool LerXml();
};

struct TRetInfMDFeCollectionItem {
  std::string chMDFe;
  std::string nProt;
};
using TRetInfMDFeCollection = rtl::TOwnedCollection<TRetInfMDFeCollectionItem>;

class TRetConsMDFeNaoEnc {
public:
  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TRetInfMDFeCollection InfMDFe;  // children named exactly "infMDFe"
  std::string XmlRetorno;

  bool LerXml();
};

}  // namespace mdfe
