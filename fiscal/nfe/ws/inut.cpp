#include "fiscal/nfe/ws/inut.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace ws = mensagens_ws;

namespace {

// The state whose authority accepts voidings by a CPF issuer, padded to 14 in the Id.
constexpr int kUFInutilizacaoPorCPF = 51;

// `valor` zero-padded to `largura` digits; a value that needs more digits, or a negative
// one, is refused: cutting it would void another range.
std::string CampoId(int valor, int largura, const char* nome) {
  const std::string texto = rtl::IntToStrZero(valor, largura);
  if (valor < 0 || static_cast<int>(texto.size()) > largura)
    throw dfe::ERUViDFeException(std::string("Inutilização: ") + nome + " " + rtl::IntToStr(valor) +
                                 " não cabe em " + rtl::IntToStr(largura) + " dígitos do Id");
  return texto;
}

}  // namespace

std::string TinutNFe::GerarXML() {
  const std::string emitente = rtl::UpperCase(rtl::OnlyAlphaNum(CNPJ));
  const bool cpf = cUF == kUFInutilizacaoPorCPF && emitente.size() == 11;
  const std::string emitenteId = cpf ? "000" + emitente : emitente;
  if (emitenteId.size() != 14)
    throw dfe::ERUViDFeException("Inutilização: CNPJ do emitente deve ter 14 caracteres: " + CNPJ);
  if (ano < 0 || ano > 9999)
    throw dfe::ERUViDFeException("Inutilização: ano inválido: " + rtl::IntToStr(ano));
  const std::string ano2 = rtl::IntToStrZero(ano % 100, 2);
  const std::string id = "ID" + CampoId(cUF, 2, "cUF") + ano2 + emitenteId +
                         CampoId(modelo, 2, "modelo") + CampoId(serie, 3, "serie") +
                         CampoId(nNFIni, 9, "nNFIni") + CampoId(nNFFin, 9, "nNFFin");

  std::string xml =
      "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
      ws::Escapar(Versao, "versao") + "\"><infInut Id=\"" + id + "\">" +
      ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb)) + "<xServ>INUTILIZAR</xServ>" +
      ws::Elemento("cUF", rtl::IntToStr(cUF)) + ws::Elemento("ano", ano2) +
      ws::Elemento(cpf ? "CPF" : "CNPJ", emitente) + ws::Elemento("mod", rtl::IntToStr(modelo)) +
      ws::Elemento("serie", rtl::IntToStr(serie)) + ws::Elemento("nNFIni", rtl::IntToStr(nNFIni)) +
      ws::Elemento("nNFFin", rtl::IntToStr(nNFFin)) + ws::Elemento("xJust", xJust) + "</infInut>";
  if (!signature.URI.empty()) xml += signature.GerarXML();
  xml += "</inutNFe>";

  ID = id;
  if (ano > 2000) ano -= 2000;
  return xml;
}

std::string TinutNFe::ObterNomeArquivo() const { return dfe::ChaveSemPrefixo(ID) + "-ped-inu.xml"; }

bool TinutNFe::LerXML(const std::string& CaminhoArquivo) {
  std::string bytes = rtl::ReadFileBytes(CaminhoArquivo);
  if (rtl::StartsStr("\xEF\xBB\xBF", bytes)) bytes.erase(0, 3);
  return LerXMLFromString(rtl::DecodeAnsiFallback(bytes));
}

bool TinutNFe::LerXMLFromString(const std::string& AXML) {
  return ws::Ler(MsgErro, [&] {
    dfe::TRUViXmlDocument doc;
    const dfe::TRUViXmlNode& raiz = ws::CarregarRaiz(doc, AXML);
    XML = AXML;
    const dfe::TRUViXmlNode* elemento = &raiz;
    if (rtl::LowerCase(raiz.LocalName()) == "procinutnfe") {
      Versao = ws::Atributo(&raiz, "versao");
      elemento = ws::Filho(&raiz, "inutNFe");
    }
    if (const dfe::TRUViXmlNode* inf = ws::Filho(elemento, "infInut")) {
      ID = ws::Atributo(inf, "Id");
      tpAmb = ws::Ambiente(inf);
      cUF = ws::Inteiro(inf, "cUF");
      ano = ws::Inteiro(inf, "ano");
      CNPJ = ws::CNPJCPF(inf);
      modelo = ws::Inteiro(inf, "mod");
      serie = ws::Inteiro(inf, "serie");
      nNFIni = ws::Inteiro(inf, "nNFIni");
      nNFFin = ws::Inteiro(inf, "nNFFin");
      xJust = ws::Texto(inf, "xJust");
    }
    if (elemento != nullptr) dfe::LerAssinatura(elemento->Childrens().Find("Signature"), signature);

    TRetInutNFe ret;
    ret.XmlRetorno = AXML;
    if (!ret.LerXml()) return;
    if (ID.empty()) {
      ID = ret.Id;
      tpAmb = ret.tpAmb;
    }
    // Every answer field but versao (and the record's own text to read).
    std::string versao = std::move(RetInutNFe.versao);
    std::string texto = std::move(RetInutNFe.XmlRetorno);
    RetInutNFe = ret;
    RetInutNFe.versao = std::move(versao);
    RetInutNFe.XmlRetorno = std::move(texto);
    if (RetInutNFe.xJust.empty()) RetInutNFe.xJust = xJust;
  });
}

}  // namespace nfe
