#include "fiscal/cte/webservices/cte_mensagens.h"

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/proc_cte.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace ws = nfe::mensagens_ws;

std::string TConsSitCTe::GerarXML() const {
  return std::string("<consSitCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"" +
         ws::Escapar(Versao, "versao") + "\">" + ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb)) +
         "<xServ>CONSULTAR</xServ>" + ws::Elemento("chCTe", chCTe) + "</consSitCTe>";
}

std::string TConsSitCTe::ObterNomeArquivo() const {
  return dfe::ChaveSemPrefixo(chCTe) + "-ped-sit.xml";
}

std::string FiltrarJustificativa(const std::string& texto) {
  return dfe::PrepararTextoXmlEscapado(true, texto, true, ";", true);
}

// --- Voiding request ------------------------------------------------------------------------

bool TinutCTe::GerarXML() {
  dfe::TGerador g;
  if (!FormatoAlerta.empty()) g.Opcoes().FormatoAlerta = FormatoAlerta;
  const std::string cnpj = rtl::UpperCase(rtl::OnlyAlphaNum(CNPJ));
  ID = "ID" + rtl::IntToStrZero(cUF, 2) + cnpj + rtl::IntToStrZero(modelo, 2) +
       rtl::IntToStrZero(serie, 3) + rtl::IntToStrZero(nCTIni, 9) + rtl::IntToStrZero(nCTFin, 9);

  g.wGrupo(std::string("inutCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"" +
           ws::Escapar(Versao, "versao") + "\"");
  g.wGrupo("infInut Id=\"" + ws::Escapar(ID, "Id") + "\"");
  if (ID.size() < 39) g.wAlerta("DP04", "ID", "ID de inutilização inválido", "");
  if (ano > 2000) ano -= 2000;
  g.wCampo(dfe::tcStr, "DP05", "tpAmb", 1, 1, 1, dfe::TipoAmbienteToStr(tpAmb),
           "Identificação do Ambiente");
  g.wCampo(dfe::tcStr, "DP06", "xServ", 10, 10, 1, "INUTILIZAR");
  g.wCampo(dfe::tcInt, "DP07", "cUF", 2, 2, 1, cUF, "Código IBGE da UF");
  if (!dfe::CodigoUFValido(cUF)) g.wAlerta("DP07", "cUF", "Conteúdo inválido", "Código IBGE da UF");
  g.wCampo(dfe::tcInt, "DP08", "ano", 2, 2, 1, ano, "Ano");
  g.wCampo(dfe::tcStr, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
  if (!dfe::CNPJValido(cnpj)) g.wAlerta("DP09", "CNPJ", "Conteúdo inválido", "CNPJ(MF)");
  g.wCampo(dfe::tcInt, "DP10", "mod", 2, 2, 1, modelo, "Modelo do Documento Fiscal");
  g.wCampo(dfe::tcInt, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
  g.wCampo(dfe::tcInt, "DP12", "nCTIni", 1, 9, 1, nCTIni, "Numero inicial");
  g.wCampo(dfe::tcInt, "DP13", "nCTFin", 1, 9, 1, nCTFin, "Numero final");
  if (nCTFin < nCTIni)
    g.wAlerta("DP13", "nCTFin", "O numero final não pode ser menor que o inicial", "Numero final");
  // Already filtered and escaped: the writer must not escape it twice.
  g.wCampo(dfe::tcStr, "CP14", "xJust", 15, 255, 1, FiltrarJustificativa(xJust), "Justificativa",
           false);
  g.wGrupo("/infInut");
  if (!signature.URI.empty()) g.wTexto(signature.GerarXML());
  g.wGrupo("/inutCTe");
  XML = g.ArquivoFormatoXML();
  Alertas.assign(g.ListaDeAlertas().begin(), g.ListaDeAlertas().end());
  return Alertas.empty();
}

bool TinutCTe::LerXML(const std::string& caminho) {
  std::string bytes = rtl::ReadFileBytes(caminho);
  if (rtl::StartsStr("\xEF\xBB\xBF", bytes)) bytes.erase(0, 3);
  return LerXMLFromString(rtl::DecodeAnsiFallback(bytes));
}

bool TinutCTe::LerXMLFromString(const std::string& xml) {
  TRetInutCTe ret;
  const bool lido = ws::Ler(MsgErro, [&] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, xml);
    const dfe::TRUViXmlNode* inut =
        rtl::SameText(raiz.LocalName(), "inutCTe") ? &raiz : ws::Filho(&raiz, "inutCTe");
    const dfe::TRUViXmlNode* inf = ws::Filho(inut != nullptr ? inut : &raiz, "infInut");
    if (inf != nullptr) {
      ID = ws::Atributo(inf, "Id");
      Versao = ws::Atributo(inut != nullptr ? inut : &raiz, "versao");
      tpAmb = ws::Ambiente(inf);
      cUF = ws::Inteiro(inf, "cUF");
      ano = ws::Inteiro(inf, "ano");
      CNPJ = ws::Texto(inf, "CNPJ");
      modelo = ws::Inteiro(inf, "mod");
      serie = ws::Inteiro(inf, "serie");
      nCTIni = ws::Inteiro(inf, "nCTIni");
      nCTFin = ws::Inteiro(inf, "nCTFin");
      xJust = ws::Texto(inf, "xJust");
    }
    if (inut != nullptr) dfe::LerAssinatura(inut->Childrens().Find("Signature"), signature);
    ret.XmlRetorno = xml;
    if (!ret.LerXml()) ws::Falhar(ret.MsgErro);
    if (ID.empty()) {
      ID = ret.Id;
      tpAmb = ret.tpAmb;
    }
  });
  if (!lido) return false;
  const std::string versao = RetInutCTe.versao;
  RetInutCTe = ret;
  RetInutCTe.versao = versao;
  return true;
}

// --- Voiding answer -------------------------------------------------------------------------

bool TRetInutCTe::LerXml() {
  return ws::Ler(MsgErro, [this] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, XmlRetorno);
    auto procurar = [&](const std::string& nome) -> const dfe::TRUViXmlNode* {
      if (rtl::SameText(raiz.LocalName(), nome)) return &raiz;
      return ws::Filho(&raiz, nome);
    };
    const dfe::TRUViXmlNode* inut = procurar("inutCTe");
    if (inut != nullptr)
      if (const dfe::TRUViXmlNode* infPedido = ws::Filho(inut, "infInut"))
        Id = ws::Atributo(infPedido, "Id");
    const dfe::TRUViXmlNode* ret = procurar("retInutCTe");
    const dfe::TRUViXmlNode* grupo = ret != nullptr ? ws::Filho(ret, "infInut") : nullptr;
    if (grupo == nullptr) grupo = ret == nullptr ? (inut != nullptr ? ws::Filho(inut, "infInut") : procurar("infInut")) : nullptr;
    if (grupo == nullptr) ws::Falhar("Elemento retInutCTe não encontrado no retorno");
    if (ret != nullptr) versao = ws::Atributo(ret, "versao");
    if (Id.empty()) Id = ws::Atributo(grupo, "Id");
    tpAmb = ws::Ambiente(grupo);
    verAplic = ws::Texto(grupo, "verAplic");
    cStat = ws::Inteiro(grupo, "cStat");
    xMotivo = ws::Texto(grupo, "xMotivo");
    cUF = ws::Inteiro(grupo, "cUF");
    if (cStat == 102) {
      ano = ws::Inteiro(grupo, "ano");
      CNPJ = ws::Texto(grupo, "CNPJ");
      Modelo = ws::Inteiro(grupo, "mod");
      Serie = ws::Inteiro(grupo, "serie");
      nCTIni = ws::Inteiro(grupo, "nCTIni");
      nCTFin = ws::Inteiro(grupo, "nCTFin");
      dhRecbto = ws::DataHora(grupo, "dhRecbto");
      nProt = ws::Texto(grupo, "nProt");
    }
    const dfe::TRUViXmlNode* primeiro = inut != nullptr ? ws::Filho(inut, "infInut") : grupo;
    if (primeiro != nullptr) xJust = ws::Texto(primeiro, "xJust");
  });
}

}  // namespace cte
