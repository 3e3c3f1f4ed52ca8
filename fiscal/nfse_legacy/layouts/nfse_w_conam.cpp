#include "fiscal/nfse_legacy/layouts/nfse_w_conam.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDe2;
using dfe::tcStr;

// The taker's document without punctuation, in capitals ("consumidor" names a final consumer).
std::string DocumentoConam(const std::string& cpfCnpj) {
  std::string s;
  for (char c : cpfCnpj)
    if (c != '.' && c != '-' && c != '/') s += c;
  return rtl::UpperCase(s);
}

// A municipality name as the layout takes it: apostrophes as blanks, in capitals.
std::string MunicipioConam(const std::string& nome) {
  return rtl::AnsiUpperCase(rtl::StringReplace(nome, "'", " ", rtl::rfReplaceAll));
}

}  // namespace

std::string TNFSeW_CONAM::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_CONAM::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.Opcoes().DecimalChar = ',';
  g.Opcoes().QuebraLinha = QuebradeLinha;
  GerarReg20Item();
  return g.ListaDeAlertas().Count() == 0;
}

void TNFSeW_CONAM::GerarReg20Item() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  const TEndereco& pre = n.PrestadorServico.Endereco;
  const std::string documento = DocumentoConam(t.IdentificacaoTomador.CpfCnpj);
  const bool consumidor = documento == "CONSUMIDOR";
  const auto linhas = [&](const std::string& s) {
    return rtl::StringReplace(s, ";", QuebradeLinha, rtl::rfReplaceAll | rtl::rfIgnoreCase);
  };
  const std::string fone = rtl::OnlyNumber(t.Contato.Telefone);

  g.wGrupo("Reg20Item");
  g.wCampo(tcStr, "", "TipoNFS", 1, 3, 1, n.IdentificacaoRps.Tipo == trRPS ? "RPS" : "RPC");
  g.wCampo(tcStr, "", "NumRps", 1, 9, 1, n.IdentificacaoRps.Numero, "Numero do RPS");
  g.wCampo(tcStr, "", "SerRps", 1, 3, 1,
           n.IdentificacaoRps.Serie.empty() ? "001" : n.IdentificacaoRps.Serie, "Serie do RPS");
  g.wCampo(tcStr, "", "DtEmi", 1, 10, 1, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissaoRps));
  g.wCampo(tcStr, "", "RetFonte", 1, 3, 1, v.IssRetido == stNormal ? "NAO" : "SIM");
  g.wCampo(tcStr, "", "CodSrv", 1, 5, 1, n.Servico.ItemListaServico);
  g.wCampo(tcStr, "", "DiscrSrv", 1, 4000, 1, linhas(n.Servico.Discriminacao));
  g.wCampo(tcDe2, "", "VlNFS", 1, 16, 2, v.ValorServicos);
  g.wCampo(tcDe2, "", "VlDed", 1, 16, 2, v.ValorDeducoes);
  g.wCampo(tcStr, "", "DiscrDed", 1, 4000, 1, linhas(v.JustificativaDeducao));
  g.wCampo(tcDe2, "", "VlBasCalc", 1, 16, 2, v.BaseCalculo);
  g.wCampo(tcDe2, "", "AlqIss", 1, 5, 2, v.Aliquota);
  g.wCampo(tcDe2, "", "VlIss", 1, 16, 2, v.ValorIss);
  g.wCampo(tcDe2, "", "VlIssRet", 1, 16, 2, v.ValorIssRetido);
  g.wCampo(tcStr, "", "CpfCnpTom", 1, 14, 1, documento);
  g.wCampo(tcStr, "", "RazSocTom", 1, 60, 1, t.RazaoSocial);
  g.wCampo(tcStr, "", "TipoLogtom", 1, 10, 1, t.Endereco.TipoLogradouro);
  g.wCampo(tcStr, "", "LogTom", 1, 60, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "NumEndTom", 1, 10, 1, t.Endereco.Numero);
  g.wCampo(tcStr, "", "ComplEndTom", 1, 60, 0, t.Endereco.Complemento);
  g.wCampo(tcStr, "", "BairroTom", 1, 60, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "MunTom", 1, 60, 1, MunicipioConam(consumidor ? pre.xMunicipio : t.Endereco.xMunicipio));
  g.wCampo(tcStr, "", "SiglaUFTom", 1, 2, 1, consumidor ? pre.UF : t.Endereco.UF);
  g.wCampo(tcStr, "", "CepTom", 1, 8, 1, rtl::OnlyNumber(t.Endereco.CEP));
  g.wCampo(tcStr, "", "Telefone", 0, 10, 1, fone.size() > 8 ? fone.substr(fone.size() - 8) : fone);
  g.wCampo(tcStr, "", "InscricaoMunicipal", 1, 20, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  if (n.LogradouLocalPrestacaoServico == llpPrestador) {
    g.wCampo(tcStr, "", "TipoLogLocPre", 1, 10, 1, pre.TipoLogradouro);
    g.wCampo(tcStr, "", "LogLocPre", 1, 60, 1, pre.Endereco);
    g.wCampo(tcStr, "", "NumEndLocPre", 1, 10, 1, pre.Numero);
    g.wCampo(tcStr, "", "ComplEndLocPre", 1, 60, 0, pre.Complemento);
    g.wCampo(tcStr, "", "BairroLocPre", 1, 60, 1, pre.Bairro);
    g.wCampo(tcStr, "", "MunLocPre", 1, 60, 1, MunicipioConam(pre.xMunicipio));
    g.wCampo(tcStr, "", "SiglaUFLocpre", 1, 2, 1, pre.UF);
    g.wCampo(tcStr, "", "CepLocPre", 1, 8, 1, rtl::OnlyNumber(pre.CEP));
  }
  g.wCampo(tcStr, "", "Email1", 1, 120, 1, t.Contato.Email);
  for (int i = 0; i < n.email.Count(); ++i)
    g.wCampo(tcStr, "", "Email" + std::to_string(i + 2), 1, 120, 1, n.email.Items(i).emailCC);
  if (v.AliquotaPis > rtl::Currency() || v.AliquotaCofins > rtl::Currency() ||
      v.AliquotaCsll > rtl::Currency() || v.AliquotaInss > rtl::Currency() ||
      v.AliquotaIr > rtl::Currency())
    GerarReg30();
  g.wGrupo("/Reg20Item");
}

void TNFSeW_CONAM::GerarReg30() {
  dfe::TGerador& g = Gerador();
  const TValores& v = NFSe->Servico.Valores;
  struct TTributo {
    const char* sigla;
    rtl::Currency aliquota, valor;
  };
  const TTributo tributos[] = {{"PIS", v.AliquotaPis, v.ValorPis},
                               {"COFINS", v.AliquotaCofins, v.ValorCofins},
                               {"CSLL", v.AliquotaCsll, v.ValorCsll},
                               {"INSS", v.AliquotaInss, v.ValorInss},
                               {"IR", v.AliquotaIr, v.ValorIr}};
  QtdReg30 = 0;
  ValReg30 = 0;
  g.wGrupo("Reg30");
  for (const TTributo& t : tributos) {
    if (!(t.aliquota > rtl::Currency())) continue;
    g.wGrupo("Reg30Item");
    g.wCampo(tcStr, "", "TributoSigla", 1, 6, 1, t.sigla);
    g.wCampo(tcDe2, "", "TributoAliquota", 1, 5, 2, t.aliquota);
    g.wCampo(tcDe2, "", "TributoValor", 1, 16, 2, t.valor);
    g.wGrupo("/Reg30Item");
    ++QtdReg30;
    ValReg30 += t.valor.ToDouble();
  }
  g.wGrupo("/Reg30");
}

}  // namespace nfse_legacy
