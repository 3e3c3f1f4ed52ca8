// What every NFS-e family shares: the head read from the note's information group before
// the family's body, and the tail (status, cancellation, substitution) read after it.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

using namespace leitura;

namespace {

using detail::TProvedores;
using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;

constexpr TProvedores kEmissaoSoData{proFreire,   proSpeedGov, proVitoria,
                                     proDBSeller, proFriburgo, proTcheInfov2};
constexpr TProvedores kEmissaoDiaMesAno{proNFSeBrasil, proSilTecnologia};
constexpr TProvedores kEmissaoVariavel{proELv2, proSigCorp};
constexpr TProvedores kLinkNota{ProTecnos, proSigCorp};
// The cancellation counts only with its date.
constexpr TProvedores kCancelamentoComData{proBetha, proISSIntel};

constexpr const char* kFormatoDataHora = "DD/MM/YYYY hh:nn:ss";

}  // namespace

void TNFSeR::LerCabecalhoNFSe() {
  dfe::TLeitor& l = *leitor_;
  TNFSe& n = *NFSe;
  const bool temNFSe = Extrai(l, 1, "Nfse") || Extrai(l, 1, "nfse") ||
                       l.Arquivo().find("Nfse versao=\"2.01\"") != std::string::npos;
  if (!temNFSe) return;

  n.InfID.ID = l.rAtributo("Id=", "InfNfse");
  if (n.InfID.ID.empty()) n.InfID.ID = l.rAtributo("id=", "InfNfse");

  // Level 2 becomes the information group inside the note group found above; level 1 the
  // first information group of the text, which the head reads.
  Extrai(l, 2, "InfNfse");
  FNivel = Extrai(l, 1, "InfNfse") || Extrai(l, 1, "Nfse") || Extrai(l, 1, "nfse") ? 1 : 0;
  if (FNivel == 0) return;

  if (Provedor == proPublica)
    n.Link = Texto(l, "LinkVisualizacaoNfse");
  else if (kLinkNota.Contem(Provedor))
    n.Link = Texto(l, "LinkNota");
  else if (Provedor == proSigep)
    n.Link = Texto(l, "UrlNfse");

  n.Numero = Texto(l, "Numero");
  n.SeriePrestacao = Texto(l, "Serie");
  n.CodigoVerificacao = Texto(l, "CodigoVerificacao");
  if (Provedor == proVersaTecnologia) n.dhRecebimento = Data(l, "DataEmissao", tcDatHor);

  if (kEmissaoSoData.Contem(Provedor) || Provedor == proElotech) {
    n.DataEmissao = Data(l, "DataEmissao", tcDat);
    if (Provedor == proElotech) n.Autenticador = Texto(l, "ChaveAcesso");
  } else if (kEmissaoDiaMesAno.Contem(Provedor)) {
    n.DataEmissao = ConverterComFormato(Texto(l, "DataEmissao"), kFormatoDataHora);
  } else if (kEmissaoVariavel.Contem(Provedor)) {
    n.DataEmissao = DataVariavel(l, "DataEmissao");
  } else if (Provedor == proAdm) {
    // "2020-01-31 - 10:20:30" is 31/01/2020 10:20:30.
    const std::string t = rtl::StringReplace(Texto(l, "DataEmissao"), " - ", " ", rtl::rfReplaceAll);
    const std::string reordenado = rtl::Copy(t, 9, 2) + "/" + rtl::Copy(t, 6, 2) + "/" +
                                   rtl::Copy(t, 1, 4) + rtl::Copy(t, 11, static_cast<int>(t.size()));
    n.DataEmissao = ConverterComFormato(reordenado, kFormatoDataHora);
  } else {
    n.DataEmissao = Data(l, "DataEmissao", tcDatHor);
  }

  const std::string emissaoRps = Texto(l, "DataEmissaoRps");
  if (emissaoRps != "0000-00-00") {
    if (Provedor == proNFSeBrasil)
      n.DataEmissaoRps = ConverterComFormato(emissaoRps, "DD/MM/YYYY");
    else if (Provedor == proSigCorp) {
      if (!rtl::Trim(emissaoRps).empty())
        n.DataEmissaoRps = rtl::StrToDateTime(rtl::Trim(emissaoRps), rtl::DefaultFormatSettings());
    } else {
      n.DataEmissaoRps = Data(l, "DataEmissaoRps", tcDat);
    }
  }

  n.NaturezaOperacao = NaturezaOperacao(Texto(l, "NaturezaOperacao"));
  n.RegimeEspecialTributacao = RegimeEspecial(Texto(l, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = SimNao(Texto(l, "OptanteSimplesNacional"));

  if (Provedor == ProTecnos)
    n.Competencia = rtl::DateTimeToStr(Data(l, "Competencia", tcDatHor));
  else if (Provedor == proSimplISSv2)
    n.Competencia = rtl::DateToStr(Data(l, "Competencia", tcDat));
  else
    n.Competencia = Texto(l, "Competencia");

  n.OutrasInformacoes = Texto(l, "OutrasInformacoes");
  n.ValorCredito = Moeda(l, "ValorCredito", tcDe2);
  n.InformacoesComplementares = Texto(l, "InformacoesComplementares");
  n.IncentivadorCultural =
      SimNao(Texto(l, Provedor == proVitoria ? "IncentivoFiscal" : "IncentivadorCultural"));

  if (Provedor == proISSNet) {
    n.NfseSubstituida.clear();
  } else {
    n.NfseSubstituida = Texto(l, "NfseSubstituida");
    if (n.NfseSubstituida.empty()) n.NfseSubstituida = Texto(l, "NfseSubstituta");
  }
}

void TNFSeR::LerRodapeNFSe() {
  dfe::TLeitor& l = *leitor_;
  TNFSe& n = *NFSe;
  l.SetGrupo(l.Arquivo());

  if (Provedor == proABase) {
    n.Status = StatusRPS(Texto(l, "Status"));
    n.Cancelada = n.Status == srCancelado ? snSim : snNao;
  }

  if (Extrai(l, 1, "NfseCancelamento") || Extrai(l, 1, "CancelamentoNfse")) {
    TConfirmacaoCancelamento& c = n.NfseCancelamento;
    c.DataHora = Data(l, "DataHora", tcDatHor);
    if (c.DataHora == 0)
      c.DataHora = Provedor == proSigCorp
                       ? ConverterComFormato(Texto(l, "DataHoraCancelamento"), kFormatoDataHora)
                       : Data(l, "DataHoraCancelamento", tcDatHor);
    c.Pedido.CodigoCancelamento = Texto(l, "CodigoCancelamento");
    if (!kCancelamentoComData.Contem(Provedor) || c.DataHora != 0) {
      n.Cancelada = snSim;
      n.Status = srCancelado;
    }
  }

  if (Extrai(l, 1, "NfseSubstituicao")) n.NfseSubstituidora = Texto(l, "NfseSubstituidora");
}

}  // namespace nfse_legacy
