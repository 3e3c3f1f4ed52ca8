#include "fiscal/nfe/ws/ret_inut.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace ws = mensagens_ws;

bool TRetInutNFe::LerXml() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    versao = ws::Atributo(&raiz, "versao");
    const dfe::TRUViXmlNode* ret = ws::Filho(&raiz, "retInutNFe");
    const dfe::TRUViXmlNode* inf = ws::Filho(ret != nullptr ? ret : &raiz, "infInut");
    if (inf == nullptr) ws::Falhar("Elemento infInut não encontrado no retorno");
    // A stored request has no answer in it; any other root must carry one.
    const bool pedido = ret == nullptr && rtl::SameText(raiz.LocalName(), "inutNFe");
    Id = ws::Atributo(inf, "Id");
    tpAmb = ws::Ambiente(inf);
    verAplic = ws::Texto(inf, "verAplic");
    cStat = pedido ? ws::Inteiro(inf, "cStat") : ws::CStat(inf);
    xMotivo = ws::Texto(inf, "xMotivo");
    cUF = ws::Inteiro(inf, "cUF");
    ano = ws::Inteiro(inf, "ano");
    CNPJ = ws::CNPJCPF(inf);
    Modelo = ws::Inteiro(inf, "mod");
    Serie = ws::Inteiro(inf, "serie");
    nNFIni = ws::Inteiro(inf, "nNFIni");
    nNFFin = ws::Inteiro(inf, "nNFFin");
    dhRecbto = ws::DataHora(inf, "dhRecbto");
    nProt = ws::Texto(inf, "nProt");
    xJust = ws::Texto(inf, "xJust");
  });
}

}  // namespace nfe
