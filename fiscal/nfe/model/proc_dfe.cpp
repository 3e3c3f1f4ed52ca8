#include "fiscal/nfe/model/proc_dfe.h"

#include "fiscal/core/dfe_util.h"

#include <cstdio>
#include <string_view>

#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

// The part of `texto` after the first `inicio` up to the next `fim` after it; "" when
// either is missing.
std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim) {
  const std::size_t a = texto.find(inicio);
  if (a == std::string::npos) return "";
  const std::size_t de = a + inicio.size();
  const std::size_t b = texto.find(fim, de);
  if (b == std::string::npos) return "";
  return texto.substr(de, b - de);
}

std::string Escapar(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (const char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c; break;
    }
  }
  return r;
}

std::string Elemento(const std::string& tag, const std::string& conteudo) {
  return "<" + tag + ">" + conteudo + "</" + tag + ">";
}

std::string LerArquivo(const std::string& nome) {
  if (!rtl::FileExists(nome)) throw rtl::Exception("Arquivo não encontrado");
  return rtl::ReadFileBytes(nome);
}

std::string DataHora(rtl::TDateTime dt) {
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, ms = 0;
  rtl::DecodeDateTime(dt, ano, mes, dia, hora, minuto, segundo, ms);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d", ano, mes, dia, hora,
                minuto, segundo);
  return texto;
}

// The child named `nome` whatever its prefix, or null.
const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode& no, const std::string& nome) {
  return no.Childrens().FindAnyNs(nome);
}

std::string Conteudo(const dfe::TRUViXmlNode* no) {
  return no ? rtl::Trim(no->Content()) : "";
}

}  // namespace

TProcDFe::TProcDFe(std::string versao, std::string nameSpace, std::string tagGrupo,
                   std::string tagDFe) {
  TForma& forma = *forma_;
  forma.versao = std::move(versao);
  forma.nameSpace = std::move(nameSpace);
  forma.tagGrupo = std::move(tagGrupo);
  forma.tagDFe = std::move(tagDFe);
}

void TProcDFe::Assign(const TProcDFe& source) {
  PathDFe = source.PathDFe;
  PathRetConsReciDFe = source.PathRetConsReciDFe;
  PathRetConsSitDFe = source.PathRetConsSitDFe;
  Id = source.Id;
  tpAmb = source.tpAmb;
  verAplic = source.verAplic;
  chDFe = source.chDFe;
  dhRecbto = source.dhRecbto;
  dhRecbtoFuso = source.dhRecbtoFuso;
  nProt = source.nProt;
  digVal = source.digVal;
  cStat = source.cStat;
  xMotivo = source.xMotivo;
  cMsg = source.cMsg;
  xMsg = source.xMsg;
  XML_DFe = source.XML_DFe;
  XML_prot = source.XML_prot;
}

std::string TProcDFe::GerarXML() {
  const TForma& forma = forma_.Ler();
  const std::string tagProt = "prot" + forma.tagDFe;
  const std::string tagChave = "ch" + forma.tagDFe;
  const std::string abreProt = "<" + tagProt + " versao=\"" + Escapar(forma.versao) + "\">";

  if (XML_DFe.empty() && XML_prot.empty()) {
    nProt = rtl::OnlyNumber(nProt);
    const std::string documento = LerArquivo(PathDFe);
    chDFe = Entre(documento, "Id=\"" + forma.tagDFe, "\"");
    if (rtl::Trim(chDFe).empty())
      throw rtl::Exception(std::string("Numero da chave da DFe:") + "Nenhum valor informado");

    std::string protocolo;
    const bool porRecibo = !PathRetConsReciDFe.empty();
    const bool porSituacao = !PathRetConsSitDFe.empty();
    if (!porRecibo && !porSituacao) {
      std::string uf = verAplic.substr(0, 2);
      if (uf == "SV") uf = dfe::ObterUFPorCodigo(rtl::StrToIntDef(chDFe.substr(0, 2), 0));
      protocolo = abreProt + "<infProt Id=\"ID" + Escapar(nProt) + "\">" +
                  Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb)) +
                  Elemento("verAplic", Escapar(verAplic)) +
                  Elemento(tagChave, Escapar(chDFe)) +
                  Elemento("dhRecbto", DataHora(dhRecbto) + dfe::FusoHorarioDaUF(
                                                                forma.timeZoneConf, uf, dhRecbto,
                                                                dhRecbtoFuso)) +
                  Elemento("nProt", Escapar(nProt)) + Elemento("digVal", Escapar(digVal)) +
                  Elemento("cStat", rtl::IntToStr(cStat)) +
                  Elemento("xMotivo", Escapar(xMotivo)) + Elemento("cMsg", rtl::IntToStr(cMsg)) +
                  Elemento("xMsg", Escapar(xMsg)) + "</infProt></" + tagProt + ">";
    } else if (porRecibo && !porSituacao) {
      const std::string resposta = LerArquivo(PathRetConsReciDFe);
      // A batch reply lists one protocol per document of the batch: only the one of this
      // document's key is its protocol, and none means the document was not answered.
      try {
        dfe::TRUViXmlDocument doc;
        doc.LoadFromXml(resposta);
        const dfe::TRUViXmlNode* escolhido = nullptr;
        std::string numero;
        for (const dfe::TRUViXmlNode* prot : doc.Root()->Childrens().FindAllAnyNs(tagProt)) {
          const dfe::TRUViXmlNode* inf = Filho(*prot, "infProt");
          const dfe::TRUViXmlNode& grupo = inf ? *inf : *prot;
          if (Conteudo(Filho(grupo, tagChave)) != chDFe) continue;
          escolhido = prot;
          numero = Conteudo(Filho(grupo, "nProt"));
          break;
        }
        if (escolhido != nullptr && !numero.empty()) {
          nProt = numero;
          protocolo = escolhido->OuterXml();
          if (protocolo.find("infProt Id") == std::string::npos)
            protocolo = rtl::StringReplace(protocolo, "<infProt>",
                                           "<infProt Id=\"ID" + Escapar(nProt) + "\">",
                                           rtl::rfReplaceAll);
        }
      } catch (const rtl::Exception&) {
        protocolo.clear();
      }
    } else if (porSituacao && !porRecibo) {
      const std::string resposta = LerArquivo(PathRetConsSitDFe);
      const std::string situacao = rtl::Trim(Entre(resposta, "<cStat>", "</cStat>"));
      const bool cancelada = situacao == "101" || situacao == "151" || situacao == "155";
      const std::string bloco = cancelada ? Entre(resposta, "<infCanc", "</infCanc>")
                                          : Entre(resposta, "<infProt", "</infProt>");
      auto campo = [](const std::string& origem, const std::string& tag) {
        return Elemento(tag, Entre(origem, "<" + tag + ">", "</" + tag + ">"));
      };
      protocolo = abreProt + "<infProt Id=\"ID" + Entre(bloco, "<nProt>", "</nProt>") + "\">" +
                  campo(resposta, "tpAmb") + campo(resposta, "verAplic") +
                  campo(resposta, tagChave) + campo(bloco, "dhRecbto") + campo(bloco, "nProt") +
                  campo(resposta, "digVal") + campo(resposta, "cStat") +
                  campo(resposta, "xMotivo") + campo(resposta, "cMsg") +
                  campo(resposta, "xMsg") + "</infProt></" + tagProt + ">";
    }
    XML_DFe = documento;
    XML_prot = protocolo;
  }

  if (XML_DFe.empty() || XML_prot.empty()) return "";
  const std::string abreDFe = "<" + forma.tagDFe + " xmlns";
  const std::size_t inicio = XML_DFe.find(abreDFe);
  if (inicio == std::string::npos) return "";
  const std::size_t de = inicio + abreDFe.size();
  const std::size_t fim = XML_DFe.find("</" + forma.tagDFe + ">", de);
  if (fim == std::string::npos) return "";

  std::string r = "<" + forma.tagGrupo;
  if (!forma.nameSpace.empty()) r += " " + forma.nameSpace;
  r += " versao=\"" + Escapar(forma.versao) + "\">";
  r += abreDFe + XML_DFe.substr(de, fim - de) + "</" + forma.tagDFe + ">";
  r += XML_prot;
  r += "</" + forma.tagGrupo + ">";
  return r;
}

}  // namespace nfe
