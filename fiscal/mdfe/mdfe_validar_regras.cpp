#include "fiscal/mdfe/mdfe_validar_regras.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace mdfe {

namespace {

constexpr const char* kQuebra = "\r\n";

std::string Hora(rtl::TDateTime t) {
  static const rtl::TFormatSettings kFs = rtl::TFormatSettings::Invariant();
  return rtl::FormatDateTime("hh:nn:ss:zzz", t, kFs);
}

}  // namespace

void TMDFeValidarRegras::GravarLog(const std::string& texto) {
  log_ += Hora(rtl::Now()) + " - " + texto + kQuebra;
}

bool TMDFeValidarRegras::Validar(rtl::TDateTime agora) {
  const TIde& ide = mdfe_.Ide;
  log_.clear();
  erros_.clear();
  GravarLog("Inicio da Validação");
  const auto regra = [&](const std::string& log, bool falha, const char* mensagem) {
    GravarLog(log);
    if (falha) erros_ += std::string(mensagem) + kQuebra;
  };
  const TinfMunDescargaCollectionItem* primeira =
      mdfe_.infDoc.infMunDescarga.Count() > 0 ? &mdfe_.infDoc.infMunDescarga[0] : nullptr;
  const bool comCTe = primeira != nullptr && primeira->infCTe.Count() > 0;
  const bool comNFe = primeira != nullptr && primeira->infNFe.Count() > 0;

  regra("Validar: 227-Chave de acesso", false, "");
  regra("Validar 247-UF", mdfe_.emit.enderEmit.UF != UF,
        "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service");
  regra("Validar: 252-Ambiente", ide.tpAmb != Ambiente,
        "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service");
  // The key's year follows "MDFe" and the state code in the Id.
  const std::string& id = mdfe_.infMDFe.Id;
  regra("Validar: 666-Ano da Chave", (id.size() > 6 ? id.substr(6, 2) : std::string()) < "12",
        "666-Rejeição: Ano da chave de acesso é inferior a 2012");
  regra("Validar: 540-Tipo de Emitente", ide.tpEmit == teTranspCTeGlobalizado && comCTe,
        "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente "
        "Prestador Serviço de Transporte que emitirá CTe Globalizado");
  regra("Validar: 541-Tipo de Emitente",
        ide.tpEmit == teTranspCTeGlobalizado &&
            (ide.UFIni != ide.UFFim || ide.UFIni == "EX" || ide.UFFim == "EX"),
        "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior");
  regra("Validar: 638-Tipo de Emitente", ide.tpEmit == teTransportadora && comNFe,
        "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador "
        "Serviço de Transporte");
  regra("Validar: 639-Tipo de Emitente", ide.tpEmit == teTranspCargaPropria && comCTe,
        "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo "
        "de emitente Transporte de Carga Própria");
  regra("Validar 226-UF",
        rtl::IntToStr(mdfe_.emit.enderEmit.cMun).substr(0, 2) != rtl::IntToStr(CodigoUF),
        "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  const std::string& dono = mdfe_.rodo.veicTracao.prop.CNPJCPF;
  regra("Validar: 458-Tipo de Transportador",
        VersaoDF == ve300 && ide.tpTransp != ttNenhum && ide.tpEmit == teTranspCargaPropria &&
            ide.modal == moRodoviario && (dono.empty() || dono == mdfe_.emit.CNPJCPF),
        "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido");
  regra("Validar: 897-Código do documento: " + rtl::IntToStr(ide.nMDF),
        !dfe::CodigoNumericoValido(ide.cMDF, ide.nMDF, 8),
        "897-Rejeição: Código numérico em formato inválido ");

  const bool ok = erros_.empty();
  if (!ok)
    erros_ = "Erro(s) nas Regras de negócios do Manifesto: " + rtl::IntToStr(ide.nMDF) + kQuebra +
             erros_;
  GravarLog("Fim da Validação. Tempo: " + Hora(rtl::Now() - agora) + kQuebra + "Erros:" + erros_);
  return ok;
}

}  // namespace mdfe
