#include "fiscal/nfse_legacy/layouts/nfse_w_lencois.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcDe6;
using dfe::tcInt;
using dfe::tcStr;

}  // namespace

std::string TNFSeW_Lencois::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_Lencois::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  MontarAtributo(true);
  TNFSe& n = *NFSe;
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  g.wGrupo("Nota" + Atributo);
  g.wCampo(tcStr, "", "Versao", 1, 30, 1, "1.1");
  g.wCampo(tcStr, "", "InscricaoMunicipal", 1, 5, 1, n.Prestador.InscricaoMunicipal);
  g.wGrupo("PASNF");
  g.wCampo(tcInt, "", "Numero", 1, 5, 1, n.Numero);
  g.wCampo(tcDat, "", "Data", 10, 10, 1, n.DataEmissao);
  g.wGrupo("/PASNF");
  GerarTomador();
  if (!n.Servico.CodigoMunicipio.empty())
    g.wCampo(tcInt, "", "CidadeExecucao", 1, 7, 1, n.Servico.CodigoMunicipio);
  g.wCampo(tcStr, "", "Descricao", 1, 1000, 1, n.Servico.Descricao);
  GerarValores();
  g.wGrupo("/Nota");
  return ConcluirGeracao();
}

void TNFSeW_Lencois::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  if (t.IdentificacaoTomador.CpfCnpj.empty() && t.RazaoSocial.empty() &&
      t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() && t.Contato.Email.empty()) {
    g.wCampo(tcStr, "", "Tomador", 0, 1, 1, "");
    return;
  }
  g.wGrupo("Tomador");
  if (t.Endereco.UF != "EX")
    g.wCampo(tcStr, "", "CPF_CNPJ", 11, 14, 1, rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
  g.wCampo(tcStr, "", "Nome", 1, 50, 0, t.RazaoSocial);
  g.wGrupo("Endereco");
  g.wCampo(tcStr, "", "Logradouro", 1, 95, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "Numero", 1, 15, 1, t.Endereco.Numero);
  g.wCampo(tcStr, "", "Complemento", 1, 20, 1, t.Endereco.Complemento);
  g.wCampo(tcStr, "", "Bairro", 1, 75, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "Municipio", 7, 7, 1, rtl::OnlyNumber(t.Endereco.CodigoMunicipio));
  g.wGrupo("/Endereco");
  if (!t.Contato.Email.empty()) g.wCampo(tcStr, "", "Email", 1, 50, 0, t.Contato.Email);
  // Whether the provider is a person: by its own document, not the taker's.
  g.wCampo(tcStr, "", "Particular", 1, 1, 1,
           rtl::OnlyNumber(NFSe->Prestador.Cnpj).size() > 11 ? "0" : "1");
  g.wGrupo("/Tomador");
}

void TNFSeW_Lencois::GerarValores() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  g.wCampo(tcDe2, "", "ValorTotal", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "", "ValorDeducao", 1, 15, 1, v.ValorDeducoes);
  g.wCampo(tcDe6, "", "Aliquota", 1, 7, 1, v.Aliquota);
  if (n.OptanteSimplesNacional == snNao) {
    g.wCampo(tcDe2, "", "ValorPIS", 1, 15, 1, v.ValorPis);
    g.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 1, v.ValorCofins);
  }
  g.wCampo(tcDe2, "", "RetencaoIRRF", 1, 15, 1, v.ValorIr);
  g.wCampo(tcDe2, "", "RetencaoINSS", 1, 15, 1, v.ValorInss);
  g.wCampo(tcDe2, "", "RetencaoPIS", 1, 15, 1, v.ValorPis);
  g.wCampo(tcDe2, "", "RetencaoCOFINS", 1, 15, 1, v.ValorCofins);
  g.wCampo(tcDe2, "", "RetencaoCSLL", 1, 15, 1, v.ValorCsll);
  g.wCampo(tcInt, "", "EnviarEmail", 1, 1, 1, "1");
  g.wCampo(tcInt, "", "TributacaoISS", 1, 2, 1, "0");
  if (n.Servico.MunicipioIncidencia > 0) {
    g.wGrupo("RecolhimentoFora");
    g.wCampo(tcDe6, "", "Aliquota", 1, 8, 1, v.Aliquota);
    g.wCampo(tcInt, "", "Obrigacao", 1, 1, 1,
             n.Servico.ResponsavelRetencao == ptTomador ? "1" : "0");
    g.wGrupo("/RecolhimentoFora");
  }
}

}  // namespace nfse_legacy
