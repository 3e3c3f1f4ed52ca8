// The NFS-e reader of the SigIss layout (family loSigIss): one flat "DadosNota" group. The
// net value is computed from what the note holds after reading.
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_r_internal.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {

using namespace leitura;

bool TNFSeR::LerNFSe_SigIss() {
  dfe::TLeitor& l = Leitor();
  TNFSe& n = *NFSe;
  if (!Extrai(l, 1, "DadosNota")) return false;
  n.dhRecebimento = rtl::Now();
  n.id_sis_legado = Inteiro(l, "id_sis_legado");
  n.CodigoVerificacao = Texto(l, "autenticidade");
  n.Numero = Texto(l, "nota");
  n.DataEmissao = Data(l, "dt_conversao", dfe::tcDat);
  n.DataEmissaoRps = Data(l, "emissao_rps", dfe::tcDat);
  const bool cancelada = Texto(l, "StatusNFe") == "Cancelada";
  n.Status = cancelada ? srCancelado : srNormal;
  n.Cancelada = cancelada ? snSim : snNao;
  n.OptanteSimplesNacional = Texto(l, "OpcaoSimples") == "NAO" ? snNao : snSim;

  TValores& v = n.Servico.Valores;
  n.ValoresNfse.ValorLiquidoNfse = Moeda(l, "valor");
  n.ValoresNfse.BaseCalculo = Moeda(l, "valor");
  n.ValoresNfse.Aliquota = Decimal(l, "aliquota_atividade", dfe::tcDe2);
  n.ValoresNfse.ValorIss = Moeda(l, "iss");
  n.Servico.ItemListaServico = Texto(l, "servico");
  n.Servico.Discriminacao = Texto(l, "descricao");
  v.ValorServicos = Moeda(l, "valor");
  v.BaseCalculo = Moeda(l, "valor");
  v.Aliquota = Decimal(l, "aliquota_atividade", dfe::tcDe2);
  v.ValorIss = Moeda(l, "iss");
  // "NAO", or the retained amount.
  if (Texto(l, "ISSRetido") == "NAO") {
    v.IssRetido = stNormal;
    v.ValorIssRetido = 0;
  } else {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = Moeda(l, "ISSRetido");
  }
  v.ValorLiquidoNfse = ValorLiquidoServico(v);

  TDadosPrestador& p = n.PrestadorServico;
  p.RazaoSocial = Texto(l, "prestador_razao");
  p.Endereco.Endereco = Texto(l, "prestador_endereco");
  p.Endereco.Numero = Texto(l, "prestador_numero");
  p.Endereco.Complemento = Texto(l, "prestador_complemento");
  p.Endereco.Bairro = Texto(l, "prestador_bairro");
  p.Endereco.xMunicipio = Texto(l, "prestador_cidade");
  p.Endereco.UF = Texto(l, "prestador_estado");
  p.Endereco.CEP = Texto(l, "prestador_cep");
  p.Contato.Email = Texto(l, "prestador_email");

  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(l, "cnpj_tomador");
  t.RazaoSocial = Texto(l, "razao_tomador");
  t.Endereco.Endereco = Texto(l, "endereco_tomador");
  t.Endereco.Numero = Texto(l, "numero_tomador");
  t.Endereco.Complemento = Texto(l, "complemento_tomador");
  t.Endereco.Bairro = Texto(l, "bairro_tomador");
  t.Endereco.xMunicipio = Texto(l, "cidade_tomador");
  t.Endereco.UF = Texto(l, "estado_tomador");
  t.Endereco.CEP = Texto(l, "cep_tomador");
  t.Contato.Email = Texto(l, "email_tomador");
  n.Link = Texto(l, "LinkImpressao");
  return true;
}

}  // namespace nfse_legacy
