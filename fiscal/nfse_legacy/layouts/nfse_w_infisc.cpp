#include "fiscal/nfse_legacy/layouts/nfse_w_infisc.h"

#include <initializer_list>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcInt;
using dfe::tcStr;

std::string RegimeTribInfisc(TnfseRegimeEspecialTributacao r) {
  switch (r) {
    case retMicroempresarioEmpresaPP: return "2";
    case retLucroReal:
    case retLucroPresumido: return "3";
    default: return "1";
  }
}

std::string CidadeInfisc(int codigo) { return CodIBGEToCidade(codigo); }
std::string CidadeInfisc(const std::string& codigo) {
  return CidadeInfisc(rtl::StrToIntDef(codigo, 0));
}
// The municipality's name without "/UF".
std::string NomeCidadeInfisc(const std::string& codigo) {
  const std::string cidade = CidadeInfisc(codigo);
  const std::size_t barra = cidade.find('/');
  return barra == std::string::npos ? std::string() : cidade.substr(0, barra);
}

// The municipality whose 1.1 identification stops at the receipt stub.
constexpr const char* kMunicipioSemAmbienteInfisc = "4308607";
// The incidence municipality written under its own name.
constexpr int kCampoBomInfisc = 4303905;

// The street-to-postcode run of an address group; 1.1's provider address has no complement.
// `cidade` is the municipality's name as the group writes it.
void EnderecoInfisc(dfe::TGerador& g, const TEndereco& e, bool complemento,
                    const std::string& cidade) {
  g.wCampo(tcStr, "", "xLgr", 1, 100, 1, e.Endereco);
  g.wCampo(tcStr, "", "nro", 1, 15, 1, e.Numero);
  if (complemento) g.wCampo(tcStr, "", "xCpl", 1, 100, 1, e.Complemento);
  g.wCampo(tcStr, "", "xBairro", 1, 100, 1, e.Bairro);
  g.wCampo(tcStr, "", "cMun", 1, 7, 1, e.CodigoMunicipio);
  g.wCampo(tcStr, "", "xMun", 1, 60, 1, cidade);
  g.wCampo(tcStr, "", "UF", 1, 2, 1, e.UF);
  g.wCampo(tcStr, "", "CEP", 1, 8, 1, e.CEP);
}

// The provider's document, names and registration, first in "emit" and "prest".
void PrestadorInfisc(dfe::TGerador& g, const TNFSe& n) {
  g.wCampo(tcStr, "", "CNPJ", 1, 14, 1, n.Prestador.Cnpj);
  g.wCampo(tcStr, "", "xNome", 1, 100, 1, n.PrestadorServico.RazaoSocial);
  g.wCampo(tcStr, "", "xFant", 1, 60, 1, n.PrestadorServico.NomeFantasia);
  g.wCampo(tcStr, "", "IM", 1, 15, 1, n.Prestador.InscricaoMunicipal);
}

// The identification from the model to the note type, in both versions.
void NumeracaoInfisc(dfe::TGerador& g, const TNFSe& n) {
  g.wCampo(tcStr, "", "mod", 1, 2, 1, n.ModeloNFSe);
  g.wCampo(tcStr, "", "serie", 1, 3, 1, n.SeriePrestacao);
  g.wCampo(tcStr, "", "nNFS-e", 1, 9, 1, n.Numero);
  g.wCampo(tcStr, "", "dEmi", 1, 10, 1, rtl::FormatDateTime("yyyy-mm-dd", n.DataEmissao));
  g.wCampo(tcStr, "", "hEmi", 1, 10, 1, rtl::FormatDateTime("hh:mm", n.DataEmissao));
  g.wCampo(tcStr, "", "tpNF", 1, 1, 1, "1");
}

// The taker's document as it stands: "CPF" when it has 11 characters, else "CNPJ".
void DocumentoTomadorInfisc(dfe::TGerador& g, const std::string& doc) {
  if (doc.size() == 11)
    g.wCampo(tcStr, "", "CPF", 1, 11, 1, doc);
  else
    g.wCampo(tcStr, "", "CNPJ", 1, 14, 1, doc);
}

// 1.00's retentions: the description (longer than its declared size, so always alerted) and
// the value of each one above zero.
struct TRetencaoInfisc {
  rtl::Currency valor;
  const char* texto;
  const char* nome;
  const char* tagValor;
};

void RetencoesInfisc(dfe::TGerador& g, std::initializer_list<TRetencaoInfisc> retencoes) {
  for (const TRetencaoInfisc& ret : retencoes) {
    if (!(ret.valor > 0)) continue;
    g.wCampo(tcStr, "", ret.nome, 1, 2, 1, ret.texto);
    g.wCampo(tcDe2, "", ret.tagValor, 1, 15, 1, ret.valor);
  }
}

}  // namespace

std::string TNFSeW_Infisc::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_Infisc::GerarXml() {
  IniciarGeracao();
  Gerador().SetPrefixo(Prefixo4);
  NFSe->InfID.ID = NFSe->Numero;
  if (VersaoNFSe == ve100)
    GerarXML_Infisc_v100();
  else
    GerarXML_Infisc_v110();
  return ConcluirGeracao();
}

// --- Version 1.00 --------------------------------------------------------------------------

void TNFSeW_Infisc::GerarXML_Infisc_v100() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.SetPrefixo(Prefixo4);
  g.wGrupo("NFS-e");
  g.wGrupo("infNFSe versao=\"1.00\"");
  GerarId_v100();
  GerarEmit();
  GerarTomS_v100();
  if (EmpreitadaGlobalToStr(n.EmpreitadaGlobal) == "1") GerarDadosDaObra();
  GerarTransportadora();
  GerarDet_v100();
  GerarTotal_v100();
  if (n.CondicaoPagamento.Parcelas.Count() > 0) GerarCobr();
  if (!rtl::Trim(n.OutrasInformacoes).empty()) {
    g.wGrupo("Observacoes");
    g.wCampo(tcStr, "", "xinf", 1, 100, 1, rtl::UTF8Copy(n.OutrasInformacoes, 1, 100));
    g.wGrupo("/Observacoes");
  }
  g.wGrupo("/infNFSe");
  g.wGrupo("/NFS-e");
}

void TNFSeW_Infisc::GerarId_v100() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wGrupo("Id");
  g.wCampo(tcStr, "", "cNFS-e", 1, 9, 1, rtl::Copy(n.ChaveNFSe, 31, 9));
  g.wCampo(tcStr, "", "natOp", 1, 50, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  NumeracaoInfisc(g, n);
  g.wCampo(tcStr, "", "cMunFG", 1, 7, 1, n.Servico.CodigoMunicipio);
  g.wCampo(tcStr, "", "refNF", 1, 39, 1, n.ChaveNFSe);
  g.wCampo(tcStr, "", "tpEmis", 1, 1, 1, TEmissaoToStr(n.TipoEmissao));
  g.wCampo(tcStr, "", "anulada", 1, 1, 1, "N");
  g.wGrupo("/Id");
}

void TNFSeW_Infisc::GerarEmit() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosPrestador& p = n.PrestadorServico;
  g.wGrupo("emit");
  PrestadorInfisc(g, n);
  g.wGrupo("end");
  EnderecoInfisc(g, p.Endereco, true, NomeCidadeInfisc(p.Endereco.CodigoMunicipio));
  g.wCampo(tcInt, "", "cPais", 1, 100, 1, p.Endereco.CodigoPais);
  g.wCampo(tcStr, "", "xPais", 1, 100, 1, p.Endereco.xPais);
  g.wCampo(tcStr, "", "fone", 1, 100, 1, p.Contato.Telefone);
  g.wGrupo("/end");
  g.wCampo(tcStr, "", "regimeTrib", 1, 1, 1, RegimeTribInfisc(n.RegimeEspecialTributacao));
  g.wGrupo("/emit");
}

void TNFSeW_Infisc::GerarTomS_v100() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  g.wGrupo("TomS");
  DocumentoTomadorInfisc(g, t.IdentificacaoTomador.CpfCnpj);
  g.wCampo(tcStr, "", "xNome", 1, 100, 1, t.RazaoSocial);
  g.wGrupo("ender");
  EnderecoInfisc(g, t.Endereco, true, CidadeInfisc(t.Endereco.CodigoMunicipio));
  g.wCampo(tcStr, "", "cPais", 1, 4, 1, "1058");
  g.wCampo(tcStr, "", "xPais", 1, 100, 1, "Brasil");
  g.wGrupo("/ender");
  g.wCampo(tcStr, "", "fone", 1, 100, 1, t.Contato.Telefone);
  g.wCampo(tcStr, "", "xEmail", 1, 100, 1, t.Contato.Email);
  g.wCampo(tcStr, "", "IM", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  const int incidencia = n.Servico.MunicipioIncidencia;
  if (incidencia != 0)
    g.wCampo(tcStr, "", "Praca", 1, 60, 1,
             incidencia == kCampoBomInfisc ? std::string("Campo Bom-RS") : CidadeInfisc(incidencia));
  g.wGrupo("/TomS");
}

void TNFSeW_Infisc::GerarDet_v100() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  FdTotBCISS = 0;
  FdTotISS = 0;
  const int r = n.RegimeEspecialTributacao == retSimplesNacional || n.OptanteSimplesNacional == snSim
                    ? 1
                    : 0;
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    std::string descricao = item.Descricao;
    if (!s.ItemListaServico.empty()) descricao += " (Class.: " + s.ItemListaServico + ")";
    g.wGrupo("det");
    g.wCampo(tcStr, "", "nItem", 1, 2, 1, std::to_string(i + 1));
    g.wGrupo("serv");
    g.wCampo(tcStr, "", "cServ", 1, 2, 1, item.CodServ);
    g.wCampo(tcStr, "", "xServ", 1, 120, 1, descricao);
    g.wCampo(tcStr, "", "uTrib", 1, 6, 1, "UN");
    g.wCampo(tcDe2, "", "qTrib", 1, 15, 1, item.Quantidade);
    g.wCampo(tcDe3, "", "vUnit", 1, 15, 1, item.ValorUnitario);
    g.wCampo(tcDe2, "", "vServ", 1, 15, 0, item.ValorServicos);
    g.wCampo(tcDe2, "", "vDesc", 1, 15, 0, item.DescontoIncondicionado);
    g.wCampo(tcDe2, "", "vBCISS", 1, 15, r, item.BaseCalculo);
    g.wCampo(tcDe2, "", "pISS", 1, 15, r, item.Aliquota);
    g.wCampo(tcDe2, "", "vISS", 1, 15, r, item.ValorIss);
    if (item.ValorInss > 0) g.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, item.ValorInss);
    RetencoesInfisc(
        g, {{item.ValorIr, "Retenção IRRF", "xRetIRF", "vRetIRF"},
            {item.ValorPis, "Retenção PIS", "xRetLei10833-PIS-PASEP", "vRetLei10833-PIS-PASEP"},
            {item.ValorCofins, "Retenção COFINS", "xRetLei10833-COFINS", "vRetLei10833-COFINS"},
            {item.ValorCsll, "Retenção CSLL", "xRetLei10833-CSLL", "vRetLei10833-CSLL"}});
    g.wGrupo("/serv");
    if (item.ValorISSST > 0) {
      g.wGrupo("ISSST");
      g.wCampo(tcDe2, "", "vISSST", 1, 15, 0, item.ValorISSST);
      g.wGrupo("/ISSST");
    }
    g.wGrupo("/det");
    FdTotBCISS += item.BaseCalculo.ToDouble();
    FdTotISS += item.ValorIss.ToDouble();
  }
}

void TNFSeW_Infisc::GerarTotal_v100() {
  dfe::TGerador& g = Gerador();
  const TValores& v = NFSe->Servico.Valores;
  g.wGrupo("total");
  g.wCampo(tcDe2, "", "vServ", 1, 15, 0, v.ValorServicos);
  g.wCampo(tcDe2, "", "vDesc", 1, 15, 0, v.DescontoIncondicionado);
  g.wCampo(tcDe2, "", "vtNF", 1, 15, 1, v.ValorLiquidoNfse);
  g.wCampo(tcDe2, "", "vtLiq", 1, 15, 1, v.ValorLiquidoNfse);
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > 0) {
    g.wGrupo("Ret");
    RetencoesInfisc(
        g, {{v.ValorIr, "Retenção IRRF", "xRetIRF", "vRetIRF"},
            {v.ValorPis, "Retenção PIS", "xRetLei10833-PIS-PASEP", "vRetLei10833-PIS-PASEP"},
            {v.ValorCofins, "Retenção COFINS", "xRetLei10833-COFINS", "vRetLei10833-COFINS"},
            {v.ValorCsll, "Retenção CSLL", "xRetLei10833-CSLL", "vRetLei10833-CSLL"},
            {v.ValorInss, "Retenção INSS", "xRetINSS", "vRetINSS"}});
    g.wGrupo("/Ret");
  }
  g.wGrupo("ISS");
  g.wCampo(tcDe2, "", "vBCISS", 1, 15, 0, FdTotBCISS);
  g.wCampo(tcDe2, "", "vISS", 1, 15, 0, FdTotISS);
  g.wCampo(tcDe2, "", "vSTISS", 1, 15, 0, v.ValorIssRetido);
  g.wGrupo("/ISS");
  g.wGrupo("/total");
}

void TNFSeW_Infisc::GerarCobr() {
  dfe::TGerador& g = Gerador();
  const TParcelasCollection& parcelas = NFSe->CondicaoPagamento.Parcelas;
  g.wGrupo("cobr");
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = parcelas.Items(i);
    g.wGrupo("dup");
    g.wCampo(tcStr, "", "nDup", 1, 9, 1, std::to_string(p.Parcela));
    g.wCampo(tcDat, "", "dVenc", 1, 15, 1, p.DataVencimento, "Data de emissão");
    g.wCampo(tcDe2, "", "vDup", 1, 15, 1, p.Valor);
    g.wCampo(tcStr, "", "bBol", 1, 1, 1, "2");
    g.wGrupo("/dup");
  }
  g.wGrupo("/cobr");
}

// --- Shared groups -------------------------------------------------------------------------

void TNFSeW_Infisc::GerarDadosDaObra() {
  dfe::TGerador& g = Gerador();
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  g.wGrupo("dadosDaObra");
  g.wCampo(tcStr, "", "xLogObra", 1, 100, 1, c.LogradouroObra);
  g.wCampo(tcStr, "", "xComplObra", 1, 100, 1, c.ComplementoObra);
  g.wCampo(tcStr, "", "vNumeroObra", 1, 6, 1, c.NumeroObra);
  g.wCampo(tcStr, "", "xBairroObra", 1, 100, 1, c.BairroObra);
  g.wCampo(tcStr, "", "xCepObra", 1, 8, 1, c.CEPObra);
  g.wCampo(tcStr, "", "cCidadeObra", 1, 7, 1, c.CodigoMunicipioObra);
  g.wCampo(tcStr, "", "xCidadeObra", 1, 60, 1, NomeCidadeInfisc(c.CodigoMunicipioObra));
  g.wCampo(tcStr, "", "xUfObra", 1, 2, 1, c.UFObra);
  g.wCampo(tcInt, "", "cPaisObra", 1, 100, 1, c.CodigoPaisObra);
  g.wCampo(tcStr, "", "xPaisObra", 1, 100, 1, c.xPaisObra);
  g.wCampo(tcStr, "", "numeroArt", 1, 12, 0, c.Art);
  g.wCampo(tcStr, "", "numeroCei", 1, 12, 0, c.nCei);
  g.wCampo(tcStr, "", "numeroProj", 1, 15, 0, c.nProj);
  g.wCampo(tcStr, "", "numeroMatri", 1, 15, 0, c.nMatri);
  g.wGrupo("/dadosDaObra");
}

void TNFSeW_Infisc::GerarTransportadora() {
  dfe::TGerador& g = Gerador();
  const TDadosTransportadora& t = NFSe->Transportadora;
  if (t.xCpfCnpjTrans.empty()) return;
  g.wGrupo("transportadora");
  g.wCampo(tcStr, "", "xNomeTrans", 1, 100, 1, t.xNomeTrans);
  g.wCampo(tcStr, "", "xCpfCnpjTrans", 1, 14, 1, t.xCpfCnpjTrans);
  g.wCampo(tcStr, "", "xInscEstTrans", 1, 15, 1, t.xInscEstTrans);
  g.wCampo(tcStr, "", "xPlacaTrans", 1, 7, 1, t.xPlacaTrans);
  g.wCampo(tcStr, "", "xEndTrans", 1, 100, 1, t.xEndTrans);
  g.wCampo(tcInt, "", "cMunTrans", 1, 7, 1, t.cMunTrans);
  g.wCampo(tcStr, "", "xMunTrans", 1, 60, 1, t.xMunTrans);
  g.wCampo(tcStr, "", "xUfTrans", 1, 2, 1, t.xUFTrans);
  g.wCampo(tcInt, "", "cPaisTrans", 1, 4, 1, t.cPaisTrans);
  g.wCampo(tcStr, "", "xPaisTrans", 1, 100, 1, t.xPaisTrans);
  g.wCampo(tcInt, "", "vTipoFreteTrans", 1, 1, 1, rtl::StrToInt(FreteToStr(t.vTipoFreteTrans)));
  g.wGrupo("/transportadora");
}

// --- Version 1.1 ---------------------------------------------------------------------------

void TNFSeW_Infisc::GerarXML_Infisc_v110() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.SetPrefixo(Prefixo4);
  g.wGrupo("NFS-e");
  g.wGrupo("infNFSe versao=\"1.1\"");
  GerarId_v110();
  GerarPrest();
  GerarTomS_v110();
  if (EmpreitadaGlobalToStr(n.EmpreitadaGlobal) == "1") GerarDadosDaObra();
  GerarTransportadora();
  GerarDet_v110();
  if (n.Despesa.Count() > 0) GerarDespesas();
  GerarTotal_v110();
  if (n.CondicaoPagamento.Parcelas.Count() > 0) GerarFaturas();
  g.wCampo(tcStr, "", "infAdicLT", 1, 100, 1, std::to_string(n.Servico.MunicipioIncidencia));
  const std::string& texto = n.OutrasInformacoes;
  const int tamanho = static_cast<int>(rtl::UTF8Length(texto));
  for (int inicio = 1; inicio <= tamanho; inicio += 250)
    g.wCampo(tcStr, "", "infAdic", 1, 100, 1, rtl::UTF8Copy(texto, inicio, 250));
  g.wGrupo("/infNFSe");
  g.wGrupo("/NFS-e");
}

void TNFSeW_Infisc::GerarId_v110() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  g.wGrupo("Id");
  g.wCampo(tcStr, "", "cNFS-e", 1, 9, 1, rtl::Copy(n.ChaveNFSe, 31, 9));
  NumeracaoInfisc(g, n);
  g.wCampo(tcStr, "", "refNF", 1, 39, 1, n.ChaveNFSe);
  g.wCampo(tcStr, "", "tpEmis", 1, 1, 1, TEmissaoToStr(n.TipoEmissao));
  g.wCampo(tcStr, "", "cancelada", 1, 1, 1, SimNaoToLetra(n.Cancelada));
  g.wCampo(tcStr, "", "canhoto", 1, 1, 1, CanhotoToStr(n.Canhoto));
  if (n.PrestadorServico.Endereco.CodigoMunicipio != kMunicipioSemAmbienteInfisc) {
    g.wCampo(tcStr, "", "ambienteEmi", 1, 1, 1, SimNaoToStr(n.Producao));
    g.wCampo(tcStr, "", "formaEmi", 1, 1, 1, "2");
    g.wCampo(tcStr, "", "empreitadaGlobal", 1, 1, 1, EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
  }
  g.wGrupo("/Id");
}

void TNFSeW_Infisc::GerarPrest() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosPrestador& p = n.PrestadorServico;
  g.wGrupo("prest");
  PrestadorInfisc(g, n);
  g.wCampo(tcStr, "", "xEmail", 1, 50, 1, p.Contato.Email);
  g.wGrupo("end");
  EnderecoInfisc(g, p.Endereco, false, NomeCidadeInfisc(p.Endereco.CodigoMunicipio));
  g.wCampo(tcInt, "", "cPais", 1, 100, 1, p.Endereco.CodigoPais);
  g.wCampo(tcStr, "", "xPais", 1, 100, 1, p.Endereco.xPais);
  g.wGrupo("/end");
  g.wCampo(tcStr, "", "fone", 1, 100, 1, p.Contato.Telefone);
  g.wCampo(tcStr, "", "IE", 1, 15, 1, n.Prestador.InscricaoEstadual);
  g.wCampo(tcStr, "", "regimeTrib", 1, 1, 1, RegimeTribInfisc(n.RegimeEspecialTributacao));
  g.wGrupo("/prest");
}

void TNFSeW_Infisc::GerarTomS_v110() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  g.wGrupo("TomS");
  DocumentoTomadorInfisc(g, t.IdentificacaoTomador.CpfCnpj);
  g.wCampo(tcStr, "", "xNome", 1, 100, 1, t.RazaoSocial);
  g.wGrupo("ender");
  EnderecoInfisc(g, t.Endereco, true, NomeCidadeInfisc(t.Endereco.CodigoMunicipio));
  g.wCampo(tcInt, "", "cPais", 1, 100, 1, t.Endereco.CodigoPais);
  g.wCampo(tcStr, "", "xPais", 1, 100, 1, t.Endereco.xPais);
  g.wGrupo("/ender");
  g.wCampo(tcStr, "", "xEmail", 1, 100, 0, t.Contato.Email);
  g.wCampo(tcStr, "", "IE", 1, 15, 1, t.IdentificacaoTomador.InscricaoEstadual);
  g.wCampo(tcStr, "", "IM", 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "fone", 1, 100, 0, t.Contato.Telefone);
  g.wGrupo("/TomS");
}

void TNFSeW_Infisc::GerarDet_v110() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosServico& s = n.Servico;
  const TnfseSituacaoTributaria retido = s.Valores.IssRetido;
  FdTotBCISS = 0;
  FdTotISS = 0;
  const int r = n.RegimeEspecialTributacao == retSimplesNacional ? 0 : 1;
  for (int i = 0; i < s.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = s.ItemServico.Items(i);
    g.wGrupo("det");
    g.wCampo(tcStr, "", "nItem", 1, 2, 1, std::to_string(i + 1));
    g.wGrupo("serv");
    g.wCampo(tcStr, "", "cServ", 1, 2, 1, item.CodServ);
    g.wCampo(tcStr, "", "cLCServ", 1, 4, 1, item.CodLCServ);
    g.wCampo(tcStr, "", "xServ", 1, 120, 1, item.Descricao);
    g.wCampo(tcStr, "", "localTributacao", 1, 4, 1, std::to_string(s.MunicipioIncidencia));
    g.wCampo(tcStr, "", "localVerifResServ", 1, 4, 1, "1");
    g.wCampo(tcStr, "", "uTrib", 1, 6, 1, item.Unidade);
    g.wCampo(tcDe2, "", "qTrib", 1, 15, 1, item.Quantidade);
    g.wCampo(tcDe2, "", "vUnit", 1, 15, 1, item.ValorUnitario);
    g.wCampo(tcDe2, "", "vServ", 1, 15, 0, item.ValorServicos);
    g.wCampo(tcDe2, "", "vDesc", 1, 15, 0, item.DescontoIncondicionado);
    g.wCampo(tcDe2, "", "vDed", 1, 15, 0, item.vDed);
    if (retido == stNormal) {
      g.wCampo(tcDe2, "", "vBCISS", 1, 15, r, item.BaseCalculo);
      g.wCampo(tcDe2, "", "pISS", 1, 15, r, item.Aliquota);
      g.wCampo(tcDe2, "", "vISS", 1, 15, r, item.ValorIss);
      FdTotBCISS += item.BaseCalculo.ToDouble();
      FdTotISS += item.ValorIss.ToDouble();
    }
    if (item.ValorInss > 0) {
      g.wCampo(tcDe2, "", "vBCINSS", 1, 15, 1, item.vBCINSS);
      g.wCampo(tcDe2, "", "pRetINSS", 1, 15, 1, item.pRetINSS);
      g.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, item.ValorInss);
    }
    g.wCampo(tcDe2, "", "vRed", 1, 15, 0, item.vRed);
    const struct {
      rtl::Currency valor, base, aliquota;
      const char *tagBase, *tagAliquota, *tagValor;
    } retencoes[] = {
        {item.ValorIr, item.vBCRetIR, item.pRetIR, "vBCRetIR", "pRetIR", "vRetIR"},
        {item.ValorCofins, item.vBCCOFINS, item.pRetCOFINS, "vBCCOFINS", "pRetCOFINS",
         "vRetCOFINS"},
        {item.ValorCsll, item.vBCCSLL, item.pRetCSLL, "vBCCSLL", "pRetCSLL", "vRetCSLL"},
        {item.ValorPis, item.vBCPISPASEP, item.pRetPISPASEP, "vBCPISPASEP", "pRetPISPASEP",
         "vRetPISPASEP"},
    };
    for (const auto& ret : retencoes) {
      if (!(ret.valor > 0)) continue;
      g.wCampo(tcDe2, "", ret.tagBase, 1, 15, 1, ret.base);
      g.wCampo(tcDe2, "", ret.tagAliquota, 1, 15, 1, ret.aliquota);
      g.wCampo(tcDe2, "", ret.tagValor, 1, 15, 1, ret.valor);
    }
    g.wGrupo("/serv");
    if (retido == stRetencao) {
      g.wGrupo("ISSST");
      g.wCampo(tcDe2, "", "vBCST", 1, 15, 1, item.ValorServicos);
      g.wCampo(tcDe2, "", "pISSST", 1, 15, 1, item.AlicotaISSST);
      g.wCampo(tcDe2, "", "vISSST", 1, 15, 1, item.ValorISSST);
      g.wGrupo("/ISSST");
    }
    g.wGrupo("/det");
  }
}

void TNFSeW_Infisc::GerarDespesas() {
  dfe::TGerador& g = Gerador();
  const TDespesaCollection& despesas = NFSe->Despesa;
  g.wGrupo("despesas");
  for (int i = 0; i < despesas.Count(); ++i) {
    const TDespesaCollectionItem& d = despesas.Items(i);
    g.wGrupo("despesa");
    g.wCampo(tcStr, "", "nItemDesp", 1, 100, 1, d.nItemDesp);
    g.wCampo(tcStr, "", "xDesp", 1, 100, 1, d.xDesp);
    g.wCampo(tcDat, "", "dDesp", 1, 15, 1, d.dDesp, "Data de emissão");
    g.wCampo(tcDe2, "", "vDesp", 1, 15, 1, d.vDesp);
    g.wGrupo("/despesa");
  }
  g.wGrupo("/despesas");
}

void TNFSeW_Infisc::GerarTotal_v110() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  g.wGrupo("total");
  g.wCampo(tcDe2, "", "vServ", 1, 15, 0, v.ValorServicos);
  g.wCampo(tcDe2, "", "vDesc", 1, 15, 0, v.DescontoIncondicionado);
  g.wCampo(tcDe2, "", "vtNF", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "", "vtLiq", 1, 15, 1, v.ValorLiquidoNfse);
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > 0) {
    g.wGrupo("Ret");
    g.wCampo(tcDe2, "", "vRetIR", 1, 15, 0, v.ValorIr);
    g.wCampo(tcDe2, "", "vRetPISPASEP", 1, 15, 0, v.ValorPis);
    g.wCampo(tcDe2, "", "vRetCOFINS", 1, 15, 0, v.ValorCofins);
    g.wCampo(tcDe2, "", "vRetCSLL", 1, 15, 0, v.ValorCsll);
    g.wCampo(tcDe2, "", "vRetINSS", 1, 15, 1, v.ValorInss);
    g.wGrupo("/Ret");
  }
  if (n.CondicaoPagamento.Parcelas.Count() > 0)
    g.wCampo(tcDe2, "", "vtLiqFaturas", 1, 15, 1, v.ValorLiquidoNfse);
  if (v.ValorDespesasNaoTributaveis > 0)
    g.wCampo(tcDe2, "", "vtDespesas", 1, 15, 1, v.ValorDespesasNaoTributaveis);
  if (v.IssRetido == stRetencao) {
    g.wGrupo("ISS");
    g.wCampo(tcDe2, "", "vBCSTISS", 1, 15, 1, v.ValorServicos);
    g.wCampo(tcDe2, "", "vSTISS", 1, 15, 1, v.ValorIssRetido);
    g.wGrupo("/ISS");
  } else if (v.IssRetido == stNormal) {
    g.wGrupo("ISS");
    g.wCampo(tcDe2, "", "vBCISS", 1, 15, 0, FdTotBCISS);
    g.wCampo(tcDe2, "", "vISS", 1, 15, 0, FdTotISS);
    g.wGrupo("/ISS");
  }
  g.wGrupo("/total");
}

void TNFSeW_Infisc::GerarFaturas() {
  dfe::TGerador& g = Gerador();
  const TParcelasCollection& parcelas = NFSe->CondicaoPagamento.Parcelas;
  g.wGrupo("faturas");
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = parcelas.Items(i);
    g.wGrupo("fat");
    g.wCampo(tcStr, "", "nItem", 1, 15, 1, std::to_string(i + 1));
    g.wCampo(tcStr, "", "nFat", 1, 15, 1, std::to_string(p.Parcela));
    g.wCampo(tcDat, "", "dVenc", 1, 15, 1, p.DataVencimento, "Data de emissão");
    g.wCampo(tcDe2, "", "vFat", 1, 15, 1, p.Valor);
    g.wGrupo("/fat");
  }
  g.wGrupo("/faturas");
}

}  // namespace nfse_legacy
