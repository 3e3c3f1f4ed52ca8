// The national-standard layout "DANFSe v2.0": every party from the note itself, the ISSQN,
// federal, IBS and CBS taxes, and the note's national groups.
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/nfse/danfse_rl_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

constexpr const char* kArial = "Arial";
constexpr const char* kSans = "Microsoft Sans Serif";

// "R$ " and the value with ",0.00" above zero, else "-".
std::string DinheiroRlPadraoNacional(double v) { return v > 0 ? "R$ " + danfse::Moeda(v) : "-"; }
// The value with ",0.00" and "%" above zero, else "-".
std::string Taxa(double v) { return v > 0 ? danfse::Moeda(v) + "%" : "-"; }
std::string NomeCortado(const std::string& nome) {
  return rtl::UTF8Length(nome) <= 65 ? nome : rtl::UTF8Copy(nome, 1, 65) + "...";
}
std::string LinhaEndereco(const std::string& rua, const std::string& numero, const std::string& bairro) {
  return rua + ", " + numero + ", " + bairro;
}
std::string Identificacao(const nfse::TIdentificacao& id) {
  return !id.Nif.empty() ? id.Nif : danfse::CNPJouCPF(id.CpfCnpj);
}

// Caption on top, value below, in a cell of the band.
report::TLabel& Celula(TBand& b, const std::string& nome, double l, double t, double w,
                       const std::string& caption, double px = 9, const char* fonte = kArial) {
  Rotulo(b, nome + "_c", l, t, w, 12, caption, 9, true, THAlign::Left, 0, kArial);
  return Rotulo(b, nome, l, t + 12, w, px + 3, "", px, false, THAlign::Left, 0, fonte);
}

// A band of a party: the title, and the eight cells of CNPJ, IM, telephone, name, municipality,
// IBGE/CEP, address and e-mail, named `p` + the field.
void Parte(TBand& b, const std::string& p, const std::string& titulo, double W) {
  Rotulo(b, p + "Titulo", 4, 2, W - 8, 14, titulo, 11, true, THAlign::Left, 0, kArial);
  const double c = (W - 8) / 4;
  Celula(b, p + "CNPJ", 4 + c, 2, c - 4, "CNPJ / CPF / NIF", 10, kSans);
  Celula(b, p + "IM", 4 + 2 * c, 2, c - 4, "Inscrição Municipal", 10, kSans);
  Celula(b, p + "Fone", 4 + 3 * c, 2, c - 4, "Telefone", 10, kSans);
  Celula(b, p + "Nome", 4, 30, 2 * c - 4, "Nome / Nome Empresarial", 10, kSans);
  Celula(b, p + "Municipio", 4 + 2 * c, 30, c - 4, "Município / Sigla UF", 10, kSans);
  Celula(b, p + "CEP", 4 + 3 * c, 30, c - 4, "Código IBGE / CEP", 10, kSans);
  Celula(b, p + "Endereco", 4, 58, 2 * c - 4, "Endereço", 10, kSans);
  Celula(b, p + "Email", 4 + 2 * c, 58, 2 * c - 4, "E-mail", 10, kSans);
}

void Laterais(TBand& b) { b.Borders.Left = b.Borders.Right = b.Borders.Bottom = true; }

}  // namespace

void TfrlXDANFSeRLPadraoNacional::Construir() {
  report::TReport& r = RLNFSe();
  const double W = Largura();

  // 1. Logos.
  TBand& lg = r.AddBand(TBandType::PageHeader, "rlbBanda01_Logos");
  lg.Borders.SetAll(true);
  lg.Height = 70;
  report::TImage& logo = Imagem(lg, "rliLogo", 4, 3, 251, 63);
  logo.Center = logo.Scaled = true;
  Rotulo(lg, "rllDANFSe", 260, 4, 220, 16, "DANFSe v2.0", 13, true, THAlign::Center, 0, kArial);
  Rotulo(lg, "rllDocAuxiliar", 260, 20, 220, 14, "Documento Auxiliar da NFS-e", 11, true, THAlign::Center, 0,
         kArial);
  Rotulo(lg, "rllHomologacao", 260, 38, 220, 16, "NFS-e emitida em Homologação", 12, true, THAlign::Center, 0,
         kArial);
  Memo(lg, "rlmMunicipio", W - 250, 4, 246, 42, 9, false, THAlign::Left, 0, true, kArial);
  Rotulo(lg, "rllPagina_c", W - 250, 52, 45, 12, "Página:", 9, true, THAlign::Left, 0, kArial);
  Folha(lg, "rllPagina", W - 205, 52, 60, 12, 9, "{page}/{pages}").Alignment = THAlign::Left;

  // 2. Identification.
  TBand& id = r.AddBand(TBandType::PageHeader, "rlbBanda02_Ide_NFSe");
  id.Borders.SetAll(true);
  id.Height = 118;
  const double c = (W - 120) / 3;
  Celula(id, "rllChaveAcesso", 4, 2, 3 * c - 8, "CHAVE DE ACESSO DA NFS-E", 10, kSans);
  Celula(id, "rllNumeroNFSe", 4, 30, c - 4, "NÚMERO DA NFS-E", 10, kSans);
  Celula(id, "rllCompetencia", 4 + c, 30, c - 4, "COMPETÊNCIA DA NFS-E", 10, kSans);
  Celula(id, "rllEmissaoNFSe", 4 + 2 * c, 30, c - 4, "DATA E HORA DA EMISSÃO DA NFS-E", 10, kSans);
  Celula(id, "rllNumeroDPS", 4, 58, c - 4, "NÚMERO DA DPS", 10, kSans);
  Celula(id, "rllSerieDPS", 4 + c, 58, c - 4, "SÉRIE DA DPS", 10, kSans);
  Celula(id, "rllEmissaoDPS", 4 + 2 * c, 58, c - 4, "DATA E HORA DA EMISSÃO DA DPS", 10, kSans);
  Celula(id, "rllEmitente", 4, 86, c - 4, "EMITENTE DA NFS-E", 10, kSans);
  Celula(id, "rllSituacao", 4 + c, 86, c - 4, "SITUAÇÃO DA NFS-E", 10, kSans);
  Celula(id, "rllFinalidade", 4 + 2 * c, 86, c - 4, "FINALIDADE", 10, kSans);
  report::TImage& qr = Imagem(id, "rliQRCode", W - 100, 2, 80, 80);
  qr.Center = qr.Scaled = true;
  Memo(id, "rlmAutenticidade", W - 118, 84, 116, 32, 6, false, THAlign::Center, 0, false, kArial).Caption =
      "A autenticidade desta NFS-e pode ser verificada\npela leitura deste código QR ou pela consulta da\n"
      "chave de acesso no portal nacional da NFS-e";

  // 3-6. Parties.
  TBand& pr = r.AddBand(TBandType::Title, "rlbBanda03_Emitente");
  Laterais(pr);
  pr.Height = 116;
  Parte(pr, "rllPrest", "PRESTADOR / FORNECEDOR", W);
  const double q = (W - 8) / 4;
  Celula(pr, "rllPrestSimples", 4, 86, 2 * q - 4, "Simples Nacional na Data de Competência", 10, kSans);
  Celula(pr, "rllPrestRegimeSN", 4 + 2 * q, 86, 2 * q - 4, "Regime de Apuração Tributária pelo SN", 10, kSans);
  TBand& to = r.AddBand(TBandType::Title, "rlbBanda04_Tomador");
  Laterais(to);
  to.Height = 88;
  Parte(to, "rllToma", "TOMADOR / ADQUIRENTE", W);
  for (const auto& [banda, p, titulo, aviso] :
       {std::tuple{"rlbBanda05_Destinatario", "rllDest", "DESTINATÁRIO DA OPERAÇÃO",
                   "DESTINATÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"},
        std::tuple{"rlbBanda06_Intermediario", "rllInter", "INTERMEDIÁRIO DA OPERAÇÃO",
                   "INTERMEDIÁRIO DO SERVIÇO NÃO IDENTIFICADO NA NFS-e"}}) {
    TBand& b = r.AddBand(TBandType::Title, banda);
    Laterais(b);
    b.AutoExpand = false;
    b.Height = 20;
    Parte(b, p, titulo, W);
    Rotulo(b, std::string(p) + "NaoIdentificado", 0, 3, W, 16, aviso, 13, true, THAlign::Center, 0, kArial);
  }

  // 7. Service.
  TBand& sv = r.AddBand(TBandType::Title, "rlbBanda07_ServicoPrestado");
  Laterais(sv);
  sv.Height = 100;
  Rotulo(sv, "rllServicoTitulo", 4, 2, W - 8, 14, "SERVIÇO PRESTADO", 11, true, THAlign::Left, 0, kArial);
  Celula(sv, "rllCodTributacao", 4, 18, q - 4, "Código de Tributação Nacional / Municípal");
  Rotulo(sv, "rllDescTributacao_c", 4 + q, 18, 2 * q - 4, 12, "", 9, true, THAlign::Left, 0, kArial);
  Memo(sv, "rlmDescTributacao", 4 + q, 30, 2 * q - 4, 12, 9, false, THAlign::Left, 0, true, kArial);
  Celula(sv, "rllCodNBS", 4 + 3 * q, 18, q - 4, "Código NBS");
  Celula(sv, "rllLocalPrestacao", 4, 46, 2 * q - 4, "Local da Prestação / Sigla UF / País");
  Rotulo(sv, "rlmDescricao_c", 4, 72, W - 8, 12, "Descrição do Serviço", 9, true, THAlign::Left, 0, kArial);
  Memo(sv, "rlmDescricao", 4, 84, W - 8, 12, 10, false, THAlign::Left, 0, true, kSans);

  // 8-9. Items.
  TBand& ih = r.AddBand(TBandType::Title, "rlbBanda08_ItensDetalhado");
  Laterais(ih);
  ih.Height = 14;
  const double cols[] = {4, W - 420, W - 340, W - 270, W - 170, W - 85};
  const char* titulos[] = {"Descrição", "Valor Unitário", "Qtde", "Valor do Serviço", "Base Cálc. (%)",
                           "Valor ISS"};
  for (int i = 0; i < 6; ++i)
    Rotulo(ih, "rllItemTitulo" + std::to_string(i), cols[i], 1, i == 0 ? W - 430 : 80, 12, titulos[i], 9, true,
           i == 0 ? THAlign::Left : THAlign::Right, 0, kArial);
  TBand& mestre = r.AddBand(TBandType::Detail, "rlbBanda09_SubItens");
  report::TSubDetail& sub = r.AddSubDetail(mestre);
  sub.NeedData = [this](int rec) {
    if (rec >= fpNFSe->Servico.ItemServico.Count()) return false;
    FNumItem = rec;
    return true;
  };
  TBand& it = sub.AddDetail("rlbBanda08_ItensServico");
  it.Borders.Left = it.Borders.Right = true;
  it.Height = 14;
  Memo(it, "rlmDescricaoItem", 4, 1, W - 430, 12, 9, false, THAlign::Left, 0, true, kArial);
  const char* nomes[] = {"", "rllValorUnitario", "rllQuantidade", "rllValorServico", "rllBaseCalculo",
                         "rllValorISS"};
  for (int i = 1; i < 6; ++i)
    Rotulo(it, nomes[i], cols[i], 1, 80, 12, "", 9, false, i == 2 ? THAlign::Center : THAlign::Right, 0, kArial);
  it.BeforePrint = [this](TBand&, bool&) {
    report::TReport& rr = RLNFSe();
    const auto& item = fpNFSe->Servico.ItemServico.Items(FNumItem);
    M(rr, "rlmDescricaoItem").Caption = item.Descricao;
    L(rr, "rllValorUnitario").Caption = danfse::Moeda(item.ValorUnitario);
    L(rr, "rllQuantidade").Caption = danfse::Moeda(item.Quantidade);
    L(rr, "rllValorServico").Caption = danfse::Moeda(item.ValorTotal);
    L(rr, "rllBaseCalculo").Caption = danfse::Moeda(item.BaseCalculo);
    L(rr, "rllValorISS").Caption = danfse::Moeda(item.ValorISS);
  };

  // 10. Municipal taxation.
  TBand& tm = r.AddBand(TBandType::Summary, "rlbBanda10_TributacaoMunicipal");
  tm.Borders.SetAll(true);
  tm.Height = 136;
  Rotulo(tm, "rllTribMunTitulo", 4, 2, W - 8, 14, "TRIBUTAÇÃO MUNICIPAL (ISSQN)", 11, true, THAlign::Left, 0,
         kArial);
  Celula(tm, "rllTipoTributacao", 4, 18, q - 4, "Tipo de Tributação do ISSQN");
  Celula(tm, "rllLocalIncidencia", 4 + q, 18, 2 * q - 4, "Município / Sigla UF / Pais de Incidência do ISSQN");
  Celula(tm, "rllRegimeEspecial", 4 + 3 * q, 18, q - 4, "Regime Especial de Tributação");
  Celula(tm, "rllTipoImunidade", 4, 46, q - 4, "Tipo de Imunidade do ISSQN");
  Celula(tm, "rllSuspensao", 4 + q, 46, q - 4, "Suspensão da Exigibilidade do ISSQN");
  Celula(tm, "rllNumProcesso", 4 + 2 * q, 46, q - 4, "Núm. do Processo Suspensão");
  Celula(tm, "rllBeneficio", 4 + 3 * q, 46, q - 4, "Beneficio Municipal");
  Celula(tm, "rllCalculoBM", 4, 74, q - 4, "Cálculo do BM");
  Celula(tm, "rllTotalDeducoes", 4 + q, 74, q - 4, "Total Deduções/Reduções");
  Celula(tm, "rllDescIncondMun", 4 + 2 * q, 74, q - 4, "Desconto Incondicionando");
  Celula(tm, "rllBCISSQN", 4 + 3 * q, 74, q - 4, "BC ISSQN");
  Celula(tm, "rllAliquota", 4, 102, q - 4, "Alíquota Aplicada");
  Celula(tm, "rllRetencaoISSQN", 4 + q, 102, q - 4, "Retenção do ISSQN");
  Celula(tm, "rllISSQNApurado", 4 + 2 * q, 102, q - 4, "ISSQN Apurado");

  // 11. Federal taxation.
  TBand& tf = r.AddBand(TBandType::Summary, "rlbBanda11_TributacaoFederal");
  tf.Borders.SetAll(true);
  tf.Height = 74;
  Rotulo(tf, "rllTribFedTitulo", 4, 2, W - 8, 14, "TRIBUTAÇÃO FEDERAL (EXCETO CBS)", 11, true, THAlign::Left, 0,
         kArial);
  Celula(tf, "rllIRRF", 4, 18, q - 4, "IRRF");
  Celula(tf, "rllContribPrev", 4 + q, 18, q - 4, "Contribuição Previdenciária-Retida");
  Celula(tf, "rllContribSociais", 4 + 2 * q, 18, q - 4, "Contribuições Sociais-Retidas");
  Celula(tf, "rllPIS", 4, 46, q - 4, "PIS - Débito Apuração Própria");
  Celula(tf, "rllCOFINS", 4 + q, 46, q - 4, "COFINS-Débito Apuração Própria");
  Celula(tf, "rllDescContribSociais", 4 + 2 * q, 46, 2 * q - 4, "Descrição Contrib. Sociais-Retidas");

  // 12. IBS and CBS.
  TBand& ib = r.AddBand(TBandType::Summary, "rlbBanda12_TributacaoFederalIBSCBS");
  ib.Borders.SetAll(true);
  ib.Height = 130;
  Rotulo(ib, "rllIBSCBSTitulo", 4, 2, W - 8, 14, "TRIBUTAÇÃO IBS / CBS", 11, true, THAlign::Left, 0, kArial);
  Celula(ib, "rllCSTcClassTrib", 4, 18, q - 4, "CST / cClassTrib");
  Celula(ib, "rllIndicadorOperacao", 4 + q, 18, 3 * q - 4,
         "Indicador de Operação / Código IBGE Incidência / Município Incidência / Sigla UF");
  Celula(ib, "rllExclusoes", 4, 46, q - 4, "Exclusões e Reduções da BC");
  Celula(ib, "rllBCAposExclusoes", 4 + q, 46, q - 4, "BC após Exclusões e Reduções");
  Celula(ib, "rllRedAliquotas", 4 + 2 * q, 46, q - 4, "Red. Alíquota IBS / Red. Alíquota CBS");
  Celula(ib, "rllAliquotasIBS", 4 + 3 * q, 46, q - 4, "Alíq. - IBS UF / IBS Mun");
  Celula(ib, "rllAliqEfetMun", 4, 74, q - 4, "Alíq. Efetiva Municípal - IBS");
  Celula(ib, "rllValorIBSMun", 4 + q, 74, q - 4, "Valor Apurado Municipal - IBS");
  Celula(ib, "rllAliqEfetUF", 4 + 2 * q, 74, q - 4, "Alíq. Efetiva Estadual - IBS");
  Celula(ib, "rllValorIBSUF", 4 + 3 * q, 74, q - 4, "Valor Apurado Estadual - IBS");
  Celula(ib, "rllValorIBS", 4, 102, q - 4, "Valor Total Apurado - IBS");
  Celula(ib, "rllAliquotaCBS", 4 + q, 102, q - 4, "Alíquota - CBS");
  Celula(ib, "rllAliqEfetCBS", 4 + 2 * q, 102, q - 4, "Alíq. Efetiva - CBS");
  Celula(ib, "rllValorCBS", 4 + 3 * q, 102, q - 4, "Valor Total Apurado - CBS");

  // 13. Totals.
  TBand& vt = r.AddBand(TBandType::Summary, "rlbBanda13_ValorTotaNFSe");
  vt.Borders.SetAll(true);
  vt.Height = 74;
  Rotulo(vt, "rllTotalTitulo", 4, 2, W - 8, 14, "VALOR TOTAL DA NFS-E", 11, true, THAlign::Left, 0, kArial);
  Celula(vt, "rllValorOperacao", 4, 18, q - 4, "Valor da Operação / Serviço");
  Celula(vt, "rllDescIncondicionado", 4 + q, 18, q - 4, "Desconto Incondicionado");
  Celula(vt, "rllDescCondicionado", 4 + 2 * q, 18, q - 4, "Desconto Condicionado");
  Celula(vt, "rllTotalRetencoes", 4 + 3 * q, 18, q - 4, "Total das Retenções (ISSQN / Federais)");
  Celula(vt, "rllValorLiquido", 4, 46, q - 4, "Valor Líquido da NFS-e");
  Celula(vt, "rllTotalIBSCBS", 4 + q, 46, q - 4, "Total do IBS/CBS");
  Celula(vt, "rllLiquidoIBSCBS", 4 + 2 * q, 46, 2 * q - 4, "Valor Líquido da NFS-e + IBS/CBS");

  // 14. Complementary information and the notice.
  TBand& ic = r.AddBand(TBandType::Summary, "rlbBanda14_InformacoesComplementares");
  Laterais(ic);
  ic.Height = 40;
  Rotulo(ic, "rllInfComplTitulo", 4, 2, W - 8, 14, "INFORMAÇÕES COMPLEMENTARES", 11, true, THAlign::Left, 0,
         kArial);
  Memo(ic, "rlmInfCompl", 4, 18, W - 8, 18, 9, false, THAlign::Left, 0, true, kSans);
  TBand& av = ic.AddChild("rlbAviso");
  av.Borders.Left = av.Borders.Right = av.Borders.Bottom = true;
  av.Height = 40;
  report::TMemo& aviso = Memo(av, "rllMsgTeste", 0, 2, W, 36, 27, true, THAlign::Center, 0, false, kArial);
  aviso.Font.Color = 0x808080;

  // 15. System line.
  TBand& si = r.AddBand(TBandType::Summary, "rlbBanda16_Sistema");
  si.Height = 12;
  Rotulo(si, "rllDataHoraImpressao", 0, 1, W / 2, 10, "", 8, false, THAlign::Left, 0, kArial);
  Rotulo(si, "rllSistema", W / 2, 1, W / 2, 10, "", 8, false, THAlign::Right, 0, kArial);

  // 16. Receipt stub.
  TBand& ca = r.AddBand(TBandType::Summary, "rlbCanhoto");
  ca.Borders.SetAll(true);
  ca.Height = 50;
  Rotulo(ca, "rllDataCanhoto", 4, 4, 40, 12, "DATA", 9, true, THAlign::Left, 0, kArial);
  Rotulo(ca, "rllLinhaData", 4, 26, 180, 12, "_______ / _______ / __________", 9, false, THAlign::Left, 0, kArial);
  Rotulo(ca, "rllAssinatura", 200, 26, W - 460, 12, "Identificação e Assinatura do Recebedor", 9, false,
         THAlign::Center, 0, kArial);
  Rotulo(ca, "rllNumNFSeCanhoto_c", W - 250, 4, 130, 12, "N. NFS-e / Chave NFS-e", 9, true, THAlign::Left, 0,
         kArial);
  Rotulo(ca, "rllNumNFSeCanhoto", W - 118, 4, 114, 12, "", 9, false, THAlign::Left, 0, kArial);
  Rotulo(ca, "rllChaveCanhoto", W - 250, 20, 246, 24, "", 8, false, THAlign::Left, 0, kArial).WordWrap = true;
  ca.BeforePrint = [this](TBand&, bool& imprimir) { imprimir = fpDANFSe->ImprimeCanhoto; };
}

void TfrlXDANFSeRLPadraoNacional::RLNFSeBeforePrint() {
  report::TReport& r = RLNFSe();
  nfse::TNFSe& n = *fpNFSe;
  TRUViNFSeXDANFSeRL& d = *fpDANFSe;
  const bool detalhar = Provider().GetConfigGeral().DetalharServico;
  M(r, "rlmDescricao").Visible = L(r, "rlmDescricao_c").Visible = !detalhar;
  if (detalhar) Banda(r, "rlbBanda07_ServicoPrestado").Height = 76;
  Banda(r, "rlbBanda08_ItensDetalhado").Visible = Banda(r, "rlbBanda09_SubItens").Visible = detalhar;

  // 1. Logos.
  dfe::TDFeReportFortes::CarregarLogo(I(r, "rliLogo"), d.LogoNFSe);
  const bool homologacao = n.Producao == nfse::snNao;
  L(r, "rllHomologacao").Visible = homologacao;
  M(r, "rlmMunicipio").Caption = "Município: " + n.infNFSe.xLocEmi + "/" + n.infNFSe.UFLocEmi +
                                 "\nAmbiente Gerador: " + nfse::ambGerDescricao(n.infNFSe.ambGer) +
                                 "\nTipo Ambiente: " + (homologacao ? "Homologação" : "Produção");

  // 2. Identification.
  L(r, "rllChaveAcesso").Caption = rtl::UTF8Length(n.ChaveAcesso) == 50 ? n.ChaveAcesso : n.CodigoVerificacao;
  L(r, "rllNumeroNFSe").Caption = n.Numero;
  L(r, "rllCompetencia").Caption = danfse::Competencia(n.Competencia, true);
  L(r, "rllEmissaoNFSe").Caption = danfse::DataHora(n.DataEmissao);
  L(r, "rllNumeroDPS").Caption = n.IdentificacaoRps.Numero;
  L(r, "rllSerieDPS").Caption = n.IdentificacaoRps.Serie;
  L(r, "rllEmissaoDPS").Caption = danfse::DataHora(n.DataEmissaoRps);
  L(r, "rllEmitente").Caption = n.tpEmit == nfse::teTomador          ? "Tomador do Serviço"
                                : n.tpEmit == nfse::teIntermediario ? "Intermediário do Serviço"
                                                                    : "Prestador do Serviço";
  L(r, "rllSituacao").Caption = nfse::cStatDescricao(n.infNFSe.cStat);
  L(r, "rllFinalidade").Caption = nfse::finNFSeDescricao(n.IBSCBS.finNFSe);
  danfse::QRCode(I(r, "rliQRCode"), n.Link);
  I(r, "rliQRCode").Stretch = false;
  I(r, "rliQRCode").Scaled = true;

  // 3. Prestador, from the issued note's issuer group.
  const nfse::TDadosPessoa& e = n.infNFSe.emit;
  L(r, "rllPrestNome").Caption = NomeCortado(e.RazaoSocial);
  L(r, "rllPrestEndereco").Caption = LinhaEndereco(e.Endereco.Endereco, e.Endereco.Numero, e.Endereco.Bairro);
  L(r, "rllPrestCNPJ").Caption = Identificacao(e.Identificacao);
  L(r, "rllPrestIM").Caption = e.Identificacao.InscricaoMunicipal;
  L(r, "rllPrestEmail").Caption = e.Contato.Email;
  L(r, "rllPrestMunicipio").Caption = e.Endereco.xMunicipio + "/" + e.Endereco.UF;
  L(r, "rllPrestFone").Caption = danfse::Fone(e.Contato.Telefone);
  L(r, "rllPrestCEP").Caption =
      n.Prestador.Endereco.CodigoMunicipio + " / " + danfse::CEP(e.Endereco.CEP);
  L(r, "rllPrestSimples").Caption = n.OptanteSN == nfse::osnOptanteMEI     ? "Optante - Microempreendedor Individual (MEI)"
                                    : n.OptanteSN == nfse::osnOptanteMEEPP ? "Optante - MicroEmpresa EPP"
                                                                           : "Não Optante";
  std::string regimeSN = "-";
  if (n.OptanteSN == nfse::osnOptanteMEEPP) {
    switch (n.RegimeApuracaoSN) {
      case nfse::raFederaisMunicipalpeloSN: regimeSN = "Federais e Municipal pelo SN"; break;
      case nfse::raFederaisSN: regimeSN = "Federais pelo SN"; break;
      case nfse::raFederaisMunicipalforaSN: regimeSN = "Federais e Municipal fora SN"; break;
    }
  }
  L(r, "rllPrestRegimeSN").Caption = regimeSN;

  // 4. Tomador.
  const nfse::TDadosTomador& t = n.Tomador;
  L(r, "rllTomaNome").Caption = NomeCortado(t.RazaoSocial);
  L(r, "rllTomaEndereco").Caption = LinhaEndereco(t.Endereco.Endereco, t.Endereco.Numero, t.Endereco.Bairro);
  L(r, "rllTomaCNPJ").Caption = Identificacao(t.IdentificacaoTomador);
  L(r, "rllTomaIM").Caption = t.IdentificacaoTomador.InscricaoMunicipal;
  L(r, "rllTomaEmail").Caption = t.Contato.Email;
  L(r, "rllTomaMunicipio").Caption = t.Endereco.xMunicipio + "/" + t.Endereco.UF;
  L(r, "rllTomaFone").Caption = danfse::Fone(t.Contato.Telefone);
  L(r, "rllTomaCEP").Caption = t.Endereco.CodigoMunicipio + " / " + danfse::CEP(t.Endereco.CEP);

  // 5-6. Destinatário and intermediário: the notice alone unless the party has a name.
  auto parte = [&r](const char* banda, const std::string& p, bool identificado, double altura) {
    for (const char* campo : {"CNPJ", "IM", "Fone", "Nome", "Municipio", "CEP", "Endereco", "Email"})
      L(r, p + campo).Caption.clear();
    TBand& b = Banda(r, banda);
    b.Height = identificado ? altura : 20;
    L(r, p + "NaoIdentificado").Visible = !identificado;
    // The captions below the top row lie outside a 20-pixel band.
    for (const char* c : {"Titulo", "CNPJ_c", "IM_c", "Fone_c", "Nome_c", "Municipio_c", "CEP_c",
                          "Endereco_c", "Email_c"})
      L(r, p + c).Visible = identificado;
  };
  const nfse::TDadosdaPessoa& dest = n.IBSCBS.dest;
  parte("rlbBanda05_Destinatario", "rllDest", !dest.xNome.empty(), 102);
  if (!dest.xNome.empty()) {
    L(r, "rllDestNome").Caption = NomeCortado(dest.xNome);
    L(r, "rllDestEndereco").Caption = LinhaEndereco(dest.ender.xLgr, dest.ender.nro, dest.ender.xBairro);
    L(r, "rllDestCNPJ").Caption = !dest.NIF.empty() ? dest.NIF : danfse::CNPJouCPF(dest.CNPJCPF);
    L(r, "rllDestIM").Caption = dest.IM;
    L(r, "rllDestEmail").Caption = dest.email;
    L(r, "rllDestMunicipio").Caption = dest.ender.DescricaoMunicipio + "/" + dest.ender.endNac.UF;
    L(r, "rllDestFone").Caption = danfse::Fone(dest.fone);
    L(r, "rllDestCEP").Caption =
        std::to_string(dest.ender.endNac.cMun) + " / " + danfse::CEP(dest.ender.endNac.CEP);
  }
  const nfse::TDadosIntermediario& in = n.Intermediario;
  parte("rlbBanda06_Intermediario", "rllInter", !in.RazaoSocial.empty(), 120);
  if (!in.RazaoSocial.empty()) {
    L(r, "rllInterNome").Caption = NomeCortado(in.RazaoSocial);
    L(r, "rllInterEndereco").Caption =
        LinhaEndereco(in.Endereco.Endereco, in.Endereco.Numero, in.Endereco.Bairro);
    L(r, "rllInterCNPJ").Caption = Identificacao(in.Identificacao);
    L(r, "rllInterIM").Caption = in.Identificacao.InscricaoMunicipal;
    L(r, "rllInterEmail").Caption = in.Contato.Email;
    L(r, "rllInterMunicipio").Caption = in.Endereco.xMunicipio + "/" + in.Endereco.UF;
    L(r, "rllInterFone").Caption = danfse::Fone(in.Contato.Telefone);
    L(r, "rllInterCEP").Caption = in.Endereco.CodigoMunicipio + " / " + danfse::CEP(in.Endereco.CEP);
  }

  // 7. Service.
  const nfse::TDadosServico& s = n.Servico;
  const std::string& item = s.ItemListaServico;
  auto parteItem = [&item](std::size_t p) { return p < item.size() ? item.substr(p, 2) : std::string(); };
  std::string codigo = parteItem(0) + "." + parteItem(2) + "." + parteItem(4);
  if (!s.CodigoTributacaoMunicipio.empty()) codigo += "/" + s.CodigoTributacaoMunicipio;
  L(r, "rllCodTributacao").Caption = codigo;
  M(r, "rlmDescTributacao").Caption = !n.infNFSe.xTribMun.empty() ? n.infNFSe.xTribMun : n.infNFSe.xTribNac;
  L(r, "rllCodNBS").Caption = s.CodigoNBS;
  if (n.Servico.CodigoPais == 0) n.Servico.CodigoPais = 1058;
  L(r, "rllLocalPrestacao").Caption =
      s.MunicipioPrestacaoServico + " / " + nfse::CodigoPaisToSiglaPais(s.CodigoPais);
  M(r, "rlmDescricao").Caption = s.Discriminacao;

  // 10. Municipal taxation.
  const nfse::TValores& v = s.Valores;
  const nfse::TtribMun& tm = v.tribMun;
  switch (tm.tribISSQN) {
    case nfse::tiOperacaoTributavel: L(r, "rllTipoTributacao").Caption = "Operação Tributável"; break;
    case nfse::tiImunidade: L(r, "rllTipoTributacao").Caption = "Imunidade"; break;
    case nfse::tiExportacao: L(r, "rllTipoTributacao").Caption = "Exportação"; break;
    case nfse::tiNaoIncidencia: L(r, "rllTipoTributacao").Caption = "Não Incidência"; break;
  }
  std::string incidencia = "Nenhum";
  if (!n.infNFSe.xLocIncid.empty()) {
    std::string uf, municipio;
    dfe::BuscarMunicipioPorCodigo(n.infNFSe.cLocIncid, uf, "", municipio, true);
    incidencia = n.infNFSe.xLocIncid + " / " + uf;
    if (tm.cPaisResult > 0) incidencia += " / " + nfse::CodigoPaisToSiglaPais(tm.cPaisResult);
  }
  L(r, "rllLocalIncidencia").Caption = incidencia;
  std::string regime = "Nenhum";
  switch (n.RegimeEspecialTributacao) {
    case nfse::retMicroempresaMunicipal: regime = "Microempresa Municipal"; break;
    case nfse::retEstimativa: regime = "Estimativa"; break;
    case nfse::retSociedadeProfissionais: regime = "Sociedade Profissionais"; break;
    case nfse::retCooperativa: regime = "Cooperativa"; break;
    case nfse::retOutros: regime = "Outros"; break;
    case nfse::retISSQNAutonomos: regime = "Autonomos"; break;
    case nfse::retNotarioRegistrador: regime = "Notario Registrador"; break;
    default: break;
  }
  L(r, "rllRegimeEspecial").Caption = regime;
  std::string imunidade = "-";
  switch (tm.tpImunidade) {
    case nfse::timImunidade: imunidade = "Imunidade"; break;
    case nfse::timPatrimonio: imunidade = "Patrimonio"; break;
    case nfse::timTemplos: imunidade = "Templos"; break;
    case nfse::timPatrimonioPartidos: imunidade = "Patrimonio Partidos"; break;
    case nfse::timLivros: imunidade = "Livros"; break;
    case nfse::timFonogramas: imunidade = "Fonogramas"; break;
    default: break;
  }
  L(r, "rllTipoImunidade").Caption = imunidade;
  L(r, "rllSuspensao").Caption = tm.tpSusp == nfse::tsDecisaoJudicial ? "Decisão Judicial"
                                 : tm.tpSusp == nfse::tsProcessoAdm   ? "Processo Administrativo"
                                                                      : "Não";
  L(r, "rllNumProcesso").Caption = tm.nProcesso.empty() ? "-" : tm.nProcesso;
  L(r, "rllBeneficio").Caption = tm.nBM.empty() ? "-" : tm.nBM;
  L(r, "rllCalculoBM").Caption = DinheiroRlPadraoNacional(n.infNFSe.valores.vCalcBM);
  double deducoes = 0;
  for (int i = 0; i < v.DocDeducao.Count(); ++i) deducoes += v.DocDeducao.Items(i).vDeducaoReducao;
  if (deducoes == 0) deducoes = v.ValorDeducoes;
  L(r, "rllTotalDeducoes").Caption = DinheiroRlPadraoNacional(deducoes);
  L(r, "rllDescIncondMun").Caption = DinheiroRlPadraoNacional(v.DescontoIncondicionado);
  L(r, "rllBCISSQN").Caption = DinheiroRlPadraoNacional(n.infNFSe.valores.BaseCalculo);
  L(r, "rllAliquota").Caption = Taxa(n.infNFSe.valores.Aliquota);
  L(r, "rllRetencaoISSQN").Caption = tm.tpRetISSQN == nfse::trRetidoPeloTomador ? "Retido Pelo Tomador"
                                     : tm.tpRetISSQN == nfse::trRetidoPeloIntermediario
                                         ? "Retido Pelo Intermediário"
                                         : "Não Retido";
  L(r, "rllISSQNApurado").Caption = DinheiroRlPadraoNacional(n.infNFSe.valores.ValorIss);

  // 11. Federal taxation.
  const nfse::TtribFed& tf = v.tribFed;
  const bool pcRetido = tf.tpRetPisCofins == nfse::trpcRetido;
  L(r, "rllIRRF").Caption = DinheiroRlPadraoNacional(tf.vRetIRRF);
  L(r, "rllContribPrev").Caption = DinheiroRlPadraoNacional(tf.vRetCP);
  L(r, "rllPIS").Caption = pcRetido ? "-" : DinheiroRlPadraoNacional(tf.vPis);
  L(r, "rllCOFINS").Caption = pcRetido ? "-" : DinheiroRlPadraoNacional(tf.vCofins);
  L(r, "rllContribSociais").Caption = DinheiroRlPadraoNacional(pcRetido ? tf.vRetCSLL + tf.vPis + tf.vCofins : tf.vRetCSLL);
  L(r, "rllDescContribSociais").Caption = nfse::tpRetPisCofinsDescricao(tf.tpRetPisCofins);

  // 12. IBS and CBS.
  const nfse::TIBSCBSDPS& dps = n.IBSCBS;
  const nfse::TIBSCBSNfse& emitido = n.infNFSe.IBSCBS;
  const auto& g = dps.valores.trib.gIBSCBS;
  L(r, "rllCSTcClassTrib").Caption =
      g.CST != dfe::cstNenhum ? dfe::CSTIBSCBSToStr(g.CST) + " / " + g.cClassTrib : "-";
  L(r, "rllIndicadorOperacao").Caption =
      !dps.cIndOp.empty() ? dps.cIndOp + " / " + std::to_string(emitido.cLocalidadeIncid) + " / " +
                                emitido.xLocalidadeIncid + "/" + emitido.UFLocalidadeIncid
                          : "-";
  L(r, "rllExclusoes").Caption = DinheiroRlPadraoNacional(v.DescontoIncondicionado + emitido.valores.vCalcReeRepRes +
                                          n.infNFSe.valores.ValorIss + tf.vPis + tf.vCofins);
  L(r, "rllBCAposExclusoes").Caption = DinheiroRlPadraoNacional(emitido.valores.vBC);
  const auto& uf = emitido.valores.uf;
  const auto& mun = emitido.valores.mun;
  const auto& fed = emitido.valores.fed;
  L(r, "rllRedAliquotas").Caption =
      uf.pRedAliqUF + mun.pRedAliqMun + fed.pRedAliqCBS > 0
          ? danfse::Moeda(uf.pRedAliqUF) + "% " + danfse::Moeda(mun.pRedAliqMun) + "% " +
                danfse::Moeda(fed.pRedAliqCBS) + "%"
          : "-";
  L(r, "rllAliquotasIBS").Caption = uf.pIBSUF + mun.pIBSMun > 0
                                        ? danfse::Moeda(uf.pIBSUF) + "% " + danfse::Moeda(mun.pIBSMun) + "%"
                                        : "-";
  L(r, "rllAliqEfetMun").Caption = Taxa(mun.pAliqEfetMun);
  L(r, "rllValorIBSMun").Caption = DinheiroRlPadraoNacional(emitido.totCIBS.gIBS.gIBSMunTot.vIBSMun);
  L(r, "rllAliqEfetUF").Caption = Taxa(uf.pAliqEfetUF);
  L(r, "rllValorIBSUF").Caption = DinheiroRlPadraoNacional(emitido.totCIBS.gIBS.gIBSUFTot.vIBSUF);
  L(r, "rllValorIBS").Caption = DinheiroRlPadraoNacional(emitido.totCIBS.gIBS.vIBSTot);
  L(r, "rllAliquotaCBS").Caption = Taxa(fed.pCBS);
  L(r, "rllAliqEfetCBS").Caption = Taxa(fed.pAliqEfetCBS);
  L(r, "rllValorCBS").Caption = DinheiroRlPadraoNacional(emitido.totCIBS.gCBS.vCBS);

  // 13. Totals.
  L(r, "rllValorOperacao").Caption = DinheiroRlPadraoNacional(v.ValorServicos);
  L(r, "rllDescIncondicionado").Caption = DinheiroRlPadraoNacional(v.DescontoIncondicionado);
  L(r, "rllDescCondicionado").Caption = DinheiroRlPadraoNacional(v.DescontoCondicionado);
  L(r, "rllTotalRetencoes").Caption = DinheiroRlPadraoNacional(n.infNFSe.valores.vTotalRet);
  L(r, "rllValorLiquido").Caption = DinheiroRlPadraoNacional(n.infNFSe.valores.ValorLiquidoNfse);
  L(r, "rllTotalIBSCBS").Caption = DinheiroRlPadraoNacional(emitido.totCIBS.gIBS.vIBSTot + emitido.totCIBS.gCBS.vCBS);
  const double totalNF = emitido.totCIBS.vTotNF != 0 ? emitido.totCIBS.vTotNF : v.ValorLiquidoNfse;
  L(r, "rllLiquidoIBSCBS").Caption = "R$ " + danfse::Moeda(totalNF);

  // 14. Complementary information.
  std::string texto;
  auto linha = [&texto](const std::string& t) { texto += (texto.empty() ? "" : "\n") + t; };
  const std::string& q = Quebra();
  if (!s.CodigoNBS.empty()) linha("NBS: " + s.CodigoNBS);
  if (!dps.imovel.cCIB.empty() || !dps.imovel.inscImobFisc.empty())
    linha(TrocarQuebra("Cod. CIB: " + dps.imovel.cCIB + q + "Insc. Imob.: " + dps.imovel.inscImobFisc));
  if (!n.ConstrucaoCivil.CodigoObra.empty() || !n.ConstrucaoCivil.inscImobFisc.empty())
    linha(TrocarQuebra("Cod. Obra: " + n.ConstrucaoCivil.CodigoObra + q + "Insc. Imob.: " +
                       n.ConstrucaoCivil.inscImobFisc));
  if (!s.Evento.idAtvEvt.empty()) linha("Cod. Evt.: " + s.Evento.idAtvEvt);
  std::string extras;
  for (const std::string* parte : {&d.OutrasInformacaoesImp, &n.OutrasInformacoes, &n.InformacoesComplementares})
    if (!parte->empty()) extras += (extras.empty() ? "" : q) + *parte;
  if (!extras.empty()) linha(TrocarQuebra("Inf. Compl.: " + extras));
  const nfse::TtotTrib& tt = v.totTrib;
  auto total = [](double valor, double percentual) {
    if (valor > 0) return "R$ " + danfse::Moeda(valor);
    if (percentual > 0) return danfse::Moeda(percentual) + " %";
    return "R$ " + danfse::Moeda(0);
  };
  linha("Totais Aproximados dos Tributos cfe. Lei n. 12.741/2012: Federais: " +
        total(tt.vTotTribFed, tt.pTotTribFed) + " Estaduais: " + total(tt.vTotTribEst, tt.pTotTribEst) +
        " Municipais: " + total(tt.vTotTribMun, tt.pTotTribMun));
  M(r, "rlmInfCompl").Caption = texto;
  std::string aviso = danfse::Aviso(d, n);
  if (!n.subst.chSubstda.empty()) aviso = "NFS-e SUBSTITUÍDA";
  M(r, "rllMsgTeste").Caption = aviso;
  Banda(r, "rlbAviso").Visible = !aviso.empty();

  // 15-16. System line and stub.
  L(r, "rllDataHoraImpressao").Caption =
      "DATA / HORA DA IMPRESSÃO: " + danfse::DataHora(rtl::Now()) + " - " + d.Usuario;
  L(r, "rllDataHoraImpressao").Visible = !d.Usuario.empty();
  L(r, "rllSistema").Caption = "Desenvolvido por " + d.Sistema;
  L(r, "rllSistema").Visible = !d.Sistema.empty();
  L(r, "rllNumNFSeCanhoto").Caption = n.Numero;
  L(r, "rllChaveCanhoto").Caption = n.CodigoVerificacao;
}

}  // namespace printing
