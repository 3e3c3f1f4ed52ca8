// What the .cpp files of the CT-e services share. Never included outside this folder.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"

namespace cte {

class Conhecimento;
class TConhecimentos;
class TRUViCTe;

namespace ws_cte {

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// The first loaded CT-e whose NumID is the key's digits; null when none.
Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave);

// The authority's protocol as it goes into a CT-e.
struct TProtocolo {
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic, chCTe, nProt, digVal, xMotivo, Id;
  rtl::TDateTime dhRecbto = 0;
  int cStat = 0;
};

// ERUViCTeException "DigestValue do documento <key> não confere." when the configuration
// asks for the check and the digest differs from the CT-e's signature.
void ConferirDigest(TRUViCTe& componente, Conhecimento& c, const std::string& digVal);
// The protocol into procCTe.
void GravarProtocolo(Conhecimento& c, const TProtocolo& p);
// The processed CT-e (cteProc...) of the signed document and the protocol element becomes
// XMLOriginal; then saved when the file settings ask for it.
void MontarProcessado(TRUViCTe& componente, Conhecimento& c, const std::string& xmlProt,
                      const std::string& versao, const std::string& xmlDocumento);
// Rewrites the CT-e's own file when it exists, then saves it under its standard name when
// that is another file; only with Salvar (and, with SalvarApenasCTeProcessados, when
// processed).
void SalvarConhecimento(TRUViCTe& componente, Conhecimento& c);

void Aguardar(uint32_t milissegundos);

// The text's entities decoded and made UTF-8 (read as Windows-1252 when it is not).
std::string DecodificarRetorno(const std::string& texto);

}  // namespace ws_cte
}  // namespace cte
