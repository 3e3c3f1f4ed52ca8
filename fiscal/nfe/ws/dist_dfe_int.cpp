#include "fiscal/nfe/ws/dist_dfe_int.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace ws = mensagens_ws;

namespace {

// Every NSU travels as exactly 15 digits.
std::string NSU15(const std::string& texto, const std::string& campo) {
  const std::string valor = rtl::Trim(texto);
  return rtl::IntToStrZero(valor.empty() ? 0 : ws::NSU(valor, campo), 15);
}

}  // namespace

TDistDFeInt::TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                         std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor)
    : FVersao(std::move(AVersao)),
      FNameSpace(std::move(ANameSpace)),
      FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FtagconsChDFe(std::move(AtagconsChDFe)),
      FtagchDFe(std::move(AtagchDFe)),
      FGerarcUFAutor(AGerarcUFAutor) {}

std::string TDistDFeInt::GerarXML() {
  std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(rtl::Trim(CNPJCPF)));
  if (documento.size() > 14)
    throw dfe::ERUViDFeException("CNPJ/CPF inválido para a distribuição: " + CNPJCPF);
  if (!documento.empty()) {
    const size_t tamanho = documento.size() <= 11 ? 11 : 14;
    documento.insert(0, tamanho - documento.size(), '0');
  }

  std::string consulta;
  if (!rtl::Trim(NSU).empty())
    consulta = "<consNSU>" + ws::Elemento("NSU", NSU15(NSU, "NSU")) + "</consNSU>";
  else if (!Chave.empty())
    consulta =
        "<" + FtagconsChDFe + ">" + ws::Elemento(FtagchDFe, Chave) + "</" + FtagconsChDFe + ">";
  else
    consulta = "<distNSU>" + ws::Elemento("ultNSU", NSU15(ultNSU, "ultNSU")) + "</distNSU>";

  std::string xml;
  if (!FtagGrupoMsg.empty()) xml = "<" + FtagGrupoMsg + ">";
  xml += "<distDFeInt " + FNameSpace + " versao=\"" + ws::Escapar(FVersao, "versao") + "\">" +
         ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb));
  if (FGerarcUFAutor && cUFAutor > 0) xml += ws::Elemento("cUFAutor", rtl::IntToStr(cUFAutor));
  xml +=
      ws::Elemento(documento.size() == 14 ? "CNPJ" : "CPF", documento) + consulta + "</distDFeInt>";
  if (!FtagGrupoMsg.empty()) xml += "</" + FtagGrupoMsg + ">";

  CNPJCPF = documento;
  return xml;
}

std::string TDistDFeInt::ObterNomeArquivo() const {
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-con-dist-dfe.xml";
}

}  // namespace nfe
