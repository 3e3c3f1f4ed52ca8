// The ISSnet layout of the banded DANFSe: framed blocks of document, prestador (with the QR
// code), note identification, tomador, services, construction, taxes and additional
// information.
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/nfse/danfse_rl_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

constexpr const char* kFonteRlIssnet = "Arial";
constexpr double kPxRlIssnet = 10;

report::TLabel& TextoRlIssnet(TBand& b, const std::string& nome, double l, double t, double w,
                      const std::string& texto, bool negrito = false, THAlign al = THAlign::Left,
                      double px = kPxRlIssnet) {
  return Rotulo(b, nome, l, t, w, px + 3, texto, px, negrito, al, 0, kFonteRlIssnet);
}

// "R$ ,0.00" after rounding to four decimals.
std::string Reais(double v) { return "R$ " + danfse::Moeda(static_cast<double>(rtl::SimpleRoundTo(v, -4))); }

// The city-hall text split at ";" (a part in double quotes keeps its ";" and loses the quotes).
std::vector<std::string> PartesPrefeitura(const std::string& texto) {
  std::vector<std::string> partes(1);
  bool aspas = false;
  for (char c : texto) {
    if (c == '"') {
      aspas = !aspas;
    } else if (c == ';' && !aspas) {
      partes.emplace_back();
    } else {
      partes.back() += c;
    }
  }
  return partes;
}

}  // namespace

void TfrlXDANFSeRLISSnet::Construir() {
  report::TReport& r = RLNFSe();
  const double W = Largura();

  // 1. Page header.
  TBand& cab = r.AddBand(TBandType::PageHeader, "rlbCabecalho");
  cab.Borders.SetAll(true);
  cab.Height = 70;
  report::TImage& logo = Imagem(cab, "rliLogo", 4, 4, 49, 62);
  logo.Center = logo.Stretch = true;
  TextoRlIssnet(cab, "rllPrefeitura1", 60, 8, W - 330, "", true, THAlign::Left, 12);
  TextoRlIssnet(cab, "rllPrefeitura2", 60, 26, W - 330, "");
  TextoRlIssnet(cab, "rllPrefeitura3", 60, 42, W - 330, "");
  const double xs = W - 265;
  TextoRlIssnet(cab, "rllSerieCaption", xs, 4, 80, "Série do Documento", false, THAlign::Center, 8);
  TextoRlIssnet(cab, "rllSerie", xs, 30, 80, "", true, THAlign::Center);
  LinhaV(cab, "rlsCab1", xs + 82, 0, 70);
  TextoRlIssnet(cab, "rllTitulo1", xs + 84, 18, 95, "Nota FIscal de Serviço", true, THAlign::Center, 9);
  TextoRlIssnet(cab, "rllTitulo2", xs + 84, 32, 95, "Eletrônica - NFS-e", true, THAlign::Center, 9);
  LinhaV(cab, "rlsCab2", xs + 181, 0, 70);
  TextoRlIssnet(cab, "rllNumNotaCaption", xs + 183, 4, 80, "Número do Documento", false, THAlign::Center, 8);
  TextoRlIssnet(cab, "rllNumNota", xs + 183, 30, 80, "", true, THAlign::Center, 12);

  // 2. Prestador.
  TBand& pr = r.AddBand(TBandType::Title, "rlbPrestador");
  pr.Borders.SetAll(true);
  pr.Height = 150;
  TextoRlIssnet(pr, "rllPrestadorTitulo", 4, 2, 300, "Dados do Prestador de Serviço", true);
  report::TImage& lp = Imagem(pr, "rliPrestLogo", 4, 18, 101, 110);
  lp.Center = lp.Scaled = true;
  TextoRlIssnet(pr, "rllPrestNome", 110, 18, W - 360, "", true);
  TextoRlIssnet(pr, "rllPrestNomeFantasia", 111, 32, W - 360, "");
  Memo(pr, "rlmPrestEndereco", 110, 46, W - 360, 40, kPxRlIssnet, false, THAlign::Left, 0, true, kFonteRlIssnet);
  danfse::Campo(pr, "rllPrestCNPJ", 110, 92, 55, 150, "CPF/CNPJ:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(pr, "rllPrestInscMunicipal", 110, 106, 30, 150, "I.M.:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(pr, "rllPrestInscEstadual", 300, 106, 30, 150, "I.E.:", kPxRlIssnet, kFonteRlIssnet);
  report::TImage& qr = Imagem(pr, "rliQRCode", W - 240, 18, 115, 115);
  qr.Center = qr.Stretch = true;
  const double xd = W - 120;
  TextoRlIssnet(pr, "rllDataGeracao_c", xd, 18, 116, "Data de Geração da NFS-e", false, THAlign::Left, 8);
  TextoRlIssnet(pr, "rllDataGeracao", xd, 30, 116, "", true);
  TextoRlIssnet(pr, "rllCompetencia_c", xd, 46, 116, "Data de Competência/Emissão", false, THAlign::Left, 8);
  TextoRlIssnet(pr, "rllCompetencia", xd, 58, 116, "", true);
  TextoRlIssnet(pr, "rllCodVerificacao_c", xd, 74, 116, "Cód de Autenticidade", false, THAlign::Left, 8);
  TextoRlIssnet(pr, "rllCodVerificacao", xd, 86, 116, "", true);
  TextoRlIssnet(pr, "rllRespRetencao_c", xd, 102, 116, "Responsável pela Retenção", false, THAlign::Left, 8);
  TextoRlIssnet(pr, "rllRespRetencao", xd, 114, 116, "", true);

  // 3. Note identification.
  TBand& dn = r.AddBand(TBandType::Title, "rlbDadosNota");
  dn.Borders.SetAll(true);
  dn.Height = 60;
  TextoRlIssnet(dn, "rllIdentificacao", 4, 2, W - 8, "Identificação da Nota Fiscal Eletrônica", true);
  const double c = (W - 8) / 3;
  auto celula = [&](TBand& b, int col, double y, const std::string& nome, const std::string& caption) {
    TextoRlIssnet(b, nome + "_c", 4 + col * c, y, c - 4, caption, false, THAlign::Left, 8);
    TextoRlIssnet(b, nome, 4 + col * c, y + 11, c - 4, "", true);
  };
  celula(dn, 0, 16, "rllNatOperacao", "Natureza da Operação");
  celula(dn, 1, 16, "rllNumRps", "Número do RPS");
  celula(dn, 2, 16, "rllSerieRps", "Série do RPS");
  L(r, "rllSerieRps").Caption = "RPS - Recibo Provisórios de Serviço";
  TextoRlIssnet(dn, "rllDataRps_c", 4, 40, 110, "Data de Emissão do RPS", false, THAlign::Left, 8);
  TextoRlIssnet(dn, "rllDataRps", 116, 40, c - 116, "", true);
  TextoRlIssnet(dn, "rllLocalServicos_c", 4 + c, 40, 90, "Local dos Serviços", false, THAlign::Left, 8);
  TextoRlIssnet(dn, "rllLocalServicos", 4 + c + 90, 40, c - 94, "", true);
  TextoRlIssnet(dn, "rllMunIncidencia_c", 4 + 2 * c, 40, 100, "Município Incidência", false, THAlign::Left, 8);
  TextoRlIssnet(dn, "rllMunIncidencia", 4 + 2 * c + 100, 40, c - 104, "", true);

  // 4. Tomador.
  TBand& to = r.AddBand(TBandType::Title, "rlbTomador");
  to.Borders.SetAll(true);
  to.Height = 90;
  TextoRlIssnet(to, "rllTomadorTitulo", 4, 2, 300, "Dados do Tomador de Serviço", true);
  danfse::Campo(to, "rllTomaNome", 4, 16, 100, W - 110, "Nome/Razão Social:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaCNPJ", 4, 30, 55, 160, "CPF/CNPJ:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaInscMunicipal", 250, 30, 30, 150, "I.M.:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaInscEstadual", 450, 30, 30, W - 490, "I.E.:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaEndereco", 4, 44, 55, W - 60, "Endereço:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaComplemento", 4, 58, 75, 220, "Complemento:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaMunicipio", 310, 58, 55, 170, "Município:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaUF", 540, 58, 22, 30, "UF:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaCEP", 600, 58, 30, W - 635, "CEP:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaTelefone", 4, 72, 55, 200, "Telefone:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(to, "rllTomaEmail", 310, 72, 45, W - 360, "E-mail:", kPxRlIssnet, kFonteRlIssnet);
  to.BeforePrint = [this](TBand&, bool&) { PreencherTomador(); };

  // 5-8. Services.
  TBand& hi = r.AddBand(TBandType::Title, "rlbHeaderItens");
  hi.Borders.SetAll(true);
  hi.Height = 16;
  TextoRlIssnet(hi, "rllDescricaoServicos", 4, 2, W - 8, "Descrição dos Serviços", true);
  TBand& hd = r.AddBand(TBandType::Title, "rlbHeaderItensDetalhado");
  hd.Borders.Left = hd.Borders.Right = hd.Borders.Bottom = true;
  hd.Height = 15;
  const double cols[] = {4, 70, W - 200, W - 100};
  const char* titulos[] = {"Qtde", "Descrição", "Valor", "Total"};
  for (int i = 0; i < 4; ++i)
    TextoRlIssnet(hd, "rllItemTitulo" + std::to_string(i), cols[i], 1, i == 1 ? W - 280 : 95, titulos[i], true,
          i < 2 ? THAlign::Left : THAlign::Right);
  TBand& it = r.AddBand(TBandType::Detail, "rlbItens");
  it.Borders.Left = it.Borders.Right = it.Borders.Bottom = true;
  it.Height = 18;
  Memo(it, "rlmDescricao", 4, 2, W - 8, 14, kPxRlIssnet, false, THAlign::Left, 0, true, kFonteRlIssnet);
  TBand& mestre = r.AddBand(TBandType::Detail, "rlbMestreItens");
  report::TSubDetail& sub = r.AddSubDetail(mestre);
  sub.NeedData = [this](int rec) {
    if (rec >= fpNFSe->Servico.ItemServico.Count()) return false;
    FNumItem = rec;
    return true;
  };
  TBand& is = sub.AddDetail("rlbItensServico");
  is.Borders.Left = is.Borders.Right = true;
  is.Height = 14;
  Rotulo(is, "rllQuantidade", cols[0], 1, 60, 12, "", kPxRlIssnet, false, THAlign::Left, 0, kFonteRlIssnet);
  Memo(is, "rlmDescricaoItem", cols[1], 1, W - 280, 12, kPxRlIssnet, false, THAlign::Left, 0, true, kFonteRlIssnet);
  Rotulo(is, "rllValorUnitario", cols[2], 1, 95, 12, "", kPxRlIssnet, false, THAlign::Right, 0, kFonteRlIssnet);
  Rotulo(is, "rllValorTotal", cols[3], 1, 95, 12, "", kPxRlIssnet, false, THAlign::Right, 0, kFonteRlIssnet);
  is.BeforePrint = [this](TBand&, bool&) {
    report::TReport& rr = RLNFSe();
    auto& item = fpNFSe->Servico.ItemServico.Items(FNumItem);
    if (item.ValorTotal == 0) item.ValorTotal = item.Quantidade * item.ValorUnitario;
    L(rr, "rllQuantidade").Caption = danfse::Moeda(item.Quantidade);
    M(rr, "rlmDescricaoItem").Caption = item.Descricao;
    L(rr, "rllValorUnitario").Caption = danfse::Moeda(item.ValorUnitario);
    L(rr, "rllValorTotal").Caption = danfse::Moeda(item.ValorTotal);
  };

  // 9. Construction and the notice.
  TBand& co = r.AddBand(TBandType::Summary, "rbConstrucao");
  co.Borders.SetAll(true);
  co.Height = 72;
  TextoRlIssnet(co, "rllConstrucaoTitulo", 4, 2, 300, "Construção Civil", true);
  danfse::Campo(co, "rllCodObra", 4, 16, 85, 250, "Código da Obra:", kPxRlIssnet, kFonteRlIssnet);
  danfse::Campo(co, "rllCodART", 380, 16, 70, 250, "Código ART:", kPxRlIssnet, kFonteRlIssnet);
  report::TMemo& aviso = Memo(co, "rllMsgTeste", 4, 32, W - 8, 36, 27, true, THAlign::Center, 0, false, kFonteRlIssnet);
  aviso.Font.Color = 0x808080;

  // 10. Taxes.
  TBand& tx = r.AddBand(TBandType::Summary, "rlbISSQN");
  tx.Borders.SetAll(true);
  tx.Height = 150;
  TextoRlIssnet(tx, "rllTributosTitulo", 4, 2, W - 8, "Detalhamento dos Tributos", true);
  const double q = (W - 8) / 5;
  auto cel = [&](int col, double y, const std::string& nome, const std::string& caption, bool negrito = false) {
    TextoRlIssnet(tx, nome + "_c", 4 + col * q, y, q - 4, caption, false, THAlign::Left, 8);
    TextoRlIssnet(tx, nome, 4 + col * q, y + 11, q - 4, "", negrito);
  };
  TextoRlIssnet(tx, "rllAtividade_c", 4, 16, 3 * q - 4, "Atividade do Município", false, THAlign::Left, 8);
  TextoRlIssnet(tx, "rllAtividade", 4, 27, 3 * q - 4, "", true);
  cel(3, 16, "rllAliquota", "Alíquota", true);
  cel(4, 16, "rllItemLista", "Item da LC116/2003");
  cel(0, 44, "rllCodNBS", "Cód. NBS");
  cel(1, 44, "rllCodCNAE", "Cód. CNAE");
  cel(2, 44, "rllValorServicos", "Valor Total dos Serviços", true);
  cel(3, 44, "rllDescIncondicionado", "Desconto Incondicionado");
  cel(4, 44, "rllValorDeducoes", "Deduções Base Cáculo");
  cel(0, 72, "rllBaseCalc", "Base de Cáculo");
  cel(1, 72, "rllValorISS", "Total do ISSQN");
  cel(2, 72, "rllISSRetido", "ISSQN Retido");
  cel(3, 72, "rllDescCondicionado", "Desconto Condicionado");
  cel(4, 72, "rllValorPIS", "PIS");
  cel(0, 100, "rllValorCOFINS", "COFINS");
  cel(1, 100, "rllValorINSS", "INSS");
  cel(2, 100, "rllValorIR", "IRRF");
  cel(3, 100, "rllValorCSLL", "CSLL");
  cel(4, 100, "rllOutrasRetencoes", "Outras Retenções");
  cel(0, 126, "rllValorIssRetido", "Valor ISSQN Retido");
  cel(1, 126, "rllValorLiquido", "Valor Líquido da Nota Fiscal", true);

  // 11. Additional information.
  TBand& oi = r.AddBand(TBandType::Summary, "rbOutrasInformacoes");
  oi.Borders.SetAll(true);
  oi.Height = 40;
  TextoRlIssnet(oi, "rllInfAdicionais", 4, 2, 300, "Informações Adicionais", true);
  Memo(oi, "rlmDadosAdicionais", 4, 16, W - 8, 20, kPxRlIssnet, false, THAlign::Left, 0, true, kFonteRlIssnet);
  oi.BeforePrint = [this](TBand&, bool&) { PreencherOutrasInformacoes(); };

  // 12. Print line.
  TBand& pl = r.AddBand(TBandType::Summary, "RLBand1");
  pl.Height = 24;
  Rotulo(pl, "rllDataHoraImpressao", 0, 1, W / 2, 10, "", 8, false, THAlign::Left, 0, kFonteRlIssnet);
  Rotulo(pl, "rllSistema", W / 2, 1, W / 2, 10, "", 8, false, THAlign::Right, 0, kFonteRlIssnet);
  Rotulo(pl, "rllSite", 0, 12, W, 11, "", 8, true, THAlign::Center, 0, kFonteRlIssnet);

  // 13. Receipt stub.
  TBand& ca = r.AddBand(TBandType::Summary, "rlbCanhoto");
  ca.Borders.SetAll(true);
  ca.Height = 70;
  TextoRlIssnet(ca, "rllRecebemosDe", 4, 3, 90, "Recebi(emos) de");
  TextoRlIssnet(ca, "rllPrestNomeEnt", 94, 3, W - 300, "", true);
  TextoRlIssnet(ca, "rllServicos", 4, 18, W - 200,
        "os serviços constantes da Nota Fiscal Eletronica de Serviço  (NFSe) ao lado.");
  TextoRlIssnet(ca, "rllTomadorCanhoto", 4, 33, W - 200, "");
  TextoRlIssnet(ca, "rllDataCanhoto", 4, 50, 40, "DATA");
  TextoRlIssnet(ca, "rllLinhaData", 44, 50, 180, "_______ / _______ / __________");
  TextoRlIssnet(ca, "rllAssinatura", 240, 50, W - 440, "Identificação e Assinatura do Recebedor", false, THAlign::Center);
  LinhaV(ca, "rlsCanhoto", W - 190, 0, 70);
  TextoRlIssnet(ca, "rllNumNotaCanhotoCaption", W - 185, 10, 180, "Número da Nota", false, THAlign::Center);
  TextoRlIssnet(ca, "rllNumNotaCanhoto", W - 185, 30, 180, "", true, THAlign::Center, 12);
  ca.BeforePrint = [this](TBand&, bool& imprimir) {
    PreencherOutrasInformacoes();
    imprimir = fpDANFSe->ImprimeCanhoto;
  };
}

void TfrlXDANFSeRLISSnet::RLNFSeBeforePrint() {
  report::TReport& r = RLNFSe();
  const nfse::TNFSe& n = *fpNFSe;
  TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  nfse::IRUViNFSeXProvider& p = Provider();
  const bool detalhar = p.GetConfigGeral().DetalharServico;
  Banda(r, "rlbItens").Visible = !detalhar;
  Banda(r, "rlbHeaderItensDetalhado").Visible = Banda(r, "rlbMestreItens").Visible = detalhar;

  // Header.
  const bool expandido = danfse::Logo(I(r, "rliLogo"), d, 7, 4, 580, 62);
  const std::vector<std::string> partes = PartesPrefeitura(d.Prefeitura);
  for (int i = 0; i < 3; ++i) {
    report::TLabel& l = L(r, "rllPrefeitura" + std::to_string(i + 1));
    l.Caption = i < static_cast<int>(partes.size()) ? partes[static_cast<std::size_t>(i)] : "";
    l.Visible = !expandido;
  }
  L(r, "rllNumNota").Caption = n.Numero;

  // Prestador.
  const TPrestadorConfig& pr = d.Prestador;
  report::TImage& lp = I(r, "rliPrestLogo");
  const bool comLogo = !pr.Logo.empty() && rtl::FileExists(pr.Logo);
  lp.Visible = comLogo;
  if (comLogo) dfe::TDFeReportFortes::CarregarLogo(lp, pr.Logo);
  L(r, "rllDataGeracao").Caption = danfse::DataHora(n.DataEmissao);
  L(r, "rllCompetencia").Caption = danfse::Competencia(n.Competencia, true);
  L(r, "rllCodVerificacao").Caption = n.CodigoVerificacao;
  L(r, "rllRespRetencao").Caption = p.ResponsavelRetencaoDescricao(n.Servico.ResponsavelRetencao);
  report::TLabel& nome = L(r, "rllPrestNome");
  report::TLabel& fantasia = L(r, "rllPrestNomeFantasia");
  report::TMemo& endereco = M(r, "rlmPrestEndereco");
  if (comLogo) {
    nome.Caption = rtl::UTF8Copy(pr.RazaoSocial, 1, 44);
    fantasia.Caption = rtl::UTF8Copy(pr.NomeFantasia, 1, 50);
  } else {
    nome.Left = lp.Left;
    fantasia.Left = lp.Left + 1;
    nome.Caption = rtl::UTF8Copy(rtl::Trim(pr.RazaoSocial), 1, 58);
    fantasia.Caption = rtl::UTF8Copy(rtl::Trim(pr.NomeFantasia), 1, 65);
    endereco.Left = lp.Left + 10;
    for (const char* campo : {"rllPrestCNPJ", "rllPrestInscMunicipal"}) {
      report::TLabel& c = L(r, std::string(campo) + "_c");
      c.Left = endereco.Left;
      L(r, campo).Left = c.Left + c.Width;
    }
  }
  L(r, "rllPrestNomeEnt").Caption = nome.Caption;
  L(r, "rllPrestCNPJ").Caption = danfse::CNPJouCPF(pr.CNPJ);
  L(r, "rllPrestInscMunicipal").Caption = pr.InscricaoMunicipal;
  L(r, "rllPrestInscEstadual").Caption = pr.InscricaoEstadual;
  endereco.Caption = danfse::EnderecoPrestador(pr);
  danfse::QRCode(I(r, "rliQRCode"), n.Link);
  L(r, "rllNumNotaCanhoto").Caption = danfse::Numero11(n.Numero);
  L(r, "rllTomadorCanhoto").Caption = danfse::LinhaCanhoto(n);

  // Note identification.
  L(r, "rllNatOperacao").Caption = p.ExigibilidadeISSDescricao(n.Servico.ExigibilidadeISS);
  L(r, "rllNumRps").Caption = n.IdentificacaoRps.Numero;
  L(r, "rllDataRps").Caption = danfse::Data(n.DataEmissaoRps);
  L(r, "rllLocalServicos").Caption = n.Servico.MunicipioPrestacaoServico;
  L(r, "rllMunIncidencia").Caption = n.Servico.xMunicipioIncidencia;

  // Services and construction.
  M(r, "rlmDescricao").Caption = n.Servico.Discriminacao;
  const bool obra = !n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.Art.empty();
  for (const char* c : {"rllConstrucaoTitulo", "rllCodObra", "rllCodObra_c", "rllCodART", "rllCodART_c"})
    L(r, c).Visible = obra;
  L(r, "rllCodObra").Caption = n.ConstrucaoCivil.CodigoObra;
  L(r, "rllCodART").Caption = n.ConstrucaoCivil.Art;
  const std::string aviso = danfse::Aviso(d, n);
  M(r, "rllMsgTeste").Caption = aviso;
  M(r, "rllMsgTeste").Visible = !aviso.empty();
  report::TBand& co = Banda(r, "rbConstrucao");
  co.BeforePrint = [obra, aviso](TBand&, bool& imprimir) { imprimir = obra || !aviso.empty(); };

  // Taxes.
  const nfse::TValores& v = n.Servico.Valores;
  L(r, "rllAtividade").Caption = n.DescricaoCodigoTributacaoMunicipio;
  L(r, "rllItemLista").Caption = n.Servico.ItemListaServico;
  L(r, "rllCodNBS").Caption = n.Servico.CodigoNBS;
  L(r, "rllCodCNAE").Caption = n.Servico.CodigoCnae;
  L(r, "rllAliquota").Caption = d.FormatarAliquota(v.Aliquota);
  L(r, "rllISSRetido").Caption = p.SituacaoTributariaDescricao(v.IssRetido);
  const std::pair<const char*, double> valores[] = {
      {"rllValorServicos", v.ValorServicos},     {"rllDescIncondicionado", v.DescontoIncondicionado},
      {"rllValorDeducoes", v.ValorDeducoes},     {"rllBaseCalc", v.BaseCalculo},
      {"rllValorISS", v.ValorIss},               {"rllDescCondicionado", v.DescontoCondicionado},
      {"rllValorPIS", v.ValorPis},               {"rllValorCOFINS", v.ValorCofins},
      {"rllValorINSS", v.ValorInss},             {"rllValorIR", v.ValorIr},
      {"rllValorCSLL", v.ValorCsll},             {"rllOutrasRetencoes", v.OutrasRetencoes},
      {"rllValorIssRetido", v.ValorIssRetido},   {"rllValorLiquido", v.ValorLiquidoNfse}};
  for (const auto& [campo, valor] : valores) L(r, campo).Caption = Reais(valor);

  // Print line.
  L(r, "rllDataHoraImpressao").Caption =
      "DATA / HORA DA IMPRESSÃO: " + danfse::DataHora(rtl::Now()) + " - " + d.Usuario;
  L(r, "rllDataHoraImpressao").Visible = !d.Usuario.empty();
  L(r, "rllSistema").Caption = "Desenvolvido por " + d.Sistema;
  L(r, "rllSistema").Visible = !d.Sistema.empty();
  L(r, "rllSite").Caption = d.Site;
}

void TfrlXDANFSeRLISSnet::PreencherTomador() {
  PreencherTomadorComum();
  L(RLNFSe(), "rllTomaCEP").Caption = danfse::CEP(fpNFSe->Tomador.Endereco.CEP);
}

void TfrlXDANFSeRLISSnet::PreencherOutrasInformacoes() {
  report::TReport& r = RLNFSe();
  const nfse::TNFSe& n = *fpNFSe;
  const TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  std::string texto = !d.OutrasInformacaoesImp.empty() ? TrocarQuebra(d.OutrasInformacaoesImp)
                                                       : TrocarQuebra(n.OutrasInformacoes);
  if (!n.InformacoesComplementares.empty())
    texto += (texto.empty() ? "" : "\n") + TrocarQuebra(n.InformacoesComplementares);
  M(r, "rlmDadosAdicionais").Caption = texto;
}

}  // namespace printing
