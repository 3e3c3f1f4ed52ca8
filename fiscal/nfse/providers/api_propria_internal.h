// What the vendors' own APIs on the national layout share (ABase, Betha, Citta, DBSeller,
// Digifred, Coplan): null-safe lookups on an answer's elements by local name, the
// family's reading of an XML message list into Erros and Alertas, the event request of the
// vendors that wrap the national one in an "evento" document, and the CDATA section that
// survives a "]]>" in its text. Included only by the providers' own .cpp files.
#pragma once

#include <cstddef>
#include <string>

#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

class TNFSeWebserviceResponse;
class TNFSeEnviarEventoResponse;
class TRUViNFSeProviderPadraoNacional;
class TRUViNFSeX;

// The SOAP 1.1 client of a vendor whose other services go to the national REST API: a
// request of content type "application/json" (the national services) travels bare, without
// an envelope, and its answer is read as the national client reads it; the national
// operations pass their message (a GET path) unchanged.
class TRUViNFSeXWebserviceSoap11APIPropria : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorChave(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarDFe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarParam(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  bool Nacional() const { return MimeType() == "application/json"; }
  std::string EnviarNacional(const std::string& aMSG);
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
  // The national treatment for a national answer, the SOAP body otherwise.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

namespace api {

const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* no, const char* nome);
// The child's trimmed text; "" when absent.
std::string Texto(const dfe::TRUViXmlNode* no, const char* nome);
// The child's ISO date and time; 0 when absent or not a date.
rtl::TDateTime DataHora(const dfe::TRUViXmlNode* no, const char* nome);
void Erro(TNFSeWebserviceResponse& r, const std::string& codigo, const std::string& descricao,
          const std::string& correcao = "");
void Alerta(TNFSeWebserviceResponse& r, const std::string& codigo, const std::string& descricao,
            const std::string& correcao = "");

// The element names of one vendor's messages.
struct TNomesMensagem {
  const char* codigo;
  const char* texto;
  const char* correcao;
};

// The list `lista` under `raiz`: each child `item` (or the list itself when it has none)
// filed as an alert when its code holds "L000", else as an error; nothing without code and
// text, nor with neither text nor correction. False when the list is absent.
bool LerListaMensagens(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                       const char* lista, const char* item, const TNomesMensagem& nomes);
// The alert list `lista` under `raiz`: each child `item` with a text filed as an alert;
// without items, the list's own text. False when the list is absent.
bool LerListaAlertas(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                     const char* lista, const char* item, const TNomesMensagem& nomes);

// Every XML declaration of the text removed: each document of a lot brings its own, and one
// inside a lot's text is no XML.
std::string SemDeclaracoes(std::string texto);

// "<![CDATA[" + texto + "]]>", a "]]>" inside the text split over two sections so that the
// text stays what it was.
std::string CData(const std::string& texto);

// The "evento" document of the vendors that send the national request inside it (Citta,
// DBSeller, Digifred), built from InfEvento.pedRegEvento: X004 without a key. The text is
// UTF-8 with its declaration and one line, in ArquivoEnvio; Chave is the key; the copy is
// saved as "<key><event digits>[<request number>]-pedRegEvento". False when refused.
struct TFormaEvento {
  std::string versaoEvento;   // the versao of "evento"
  std::string ambGer;         // "" writes the request's tpAmb
  std::size_t inicioNDFSe;    // nDFSe: these characters of the key (0-based), as an integer
  std::size_t tamanhoNDFSe;
  bool nDFSeEstrito;          // characters that are no number raise instead of giving 0
  bool pedRegComNamespace;    // pedRegEvento declares the national namespace again
  bool detalheCompleto;       // the reason also for an analysis, infRej for the rejections
  bool nomeComSequencia;      // the saved name and PathNome carry the request number
};
bool GerarEventoNacional(TRUViNFSeProviderPadraoNacional& p, TRUViNFSeX& owner,
                         TNFSeEnviarEventoResponse& r,
                         const TFormaEvento& forma);

}  // namespace api
}  // namespace nfse
