-- An NFC-e of the demo company that the point of sale could not send and left in offline
-- contingency (status F, protocol CONTINGENCIA, status code -1, no attempt yet): the
-- monitor's first cycle with MONITORAR on sends it to the local tax authority. The company
-- issues in São Paulo as the test certificate's company; scripts/demo puts that certificate
-- and its password into parametros_nota. The note has no stored XML, so the resend builds it
-- from these rows.
UPDATE parametros SET cnpj = '12345678000195', insc_estadual = '110.042.490.114',
  razao = 'LOJA DEMONSTRACAO LTDA', cep = '01001-000', endereco = 'PRACA DA SE',
  numero = '100', bairro = 'SE', cidade = 'SAO PAULO', uf = 'SP', cidcod = '3550308',
  tipoempresa = 3, serienota1 = 1, dinheiro = 1, csc_id = '1',
  csc_chave = '0123456789ABCDEF0123456789ABCDEF0123'
WHERE empresa = 1;

INSERT INTO naturezanota (codigo, descricao) VALUES (1, 'VENDA AO CONSUMIDOR');
INSERT INTO unidade (codigo, descricao) VALUES (1, 'UN');
INSERT INTO natureza (codigo, cod) VALUES (5102, '5102');
INSERT INTO grupofiscal (codigo, ncm, ex) VALUES (1, '22021000', '');
INSERT INTO produto (codigo, nome, grupofiscal, cod_gtin_ean)
VALUES (1, 'REFRIGERANTE COLA 2L', 1, 'SEM GTIN');
INSERT INTO forma_pagto (codigo, descricao) VALUES (1, 'DINHEIRO');

-- NFC-e number 1 of series 1, sold this morning to a consumer identified by CPF, two items
-- of 8.50 paid with 20.00 in cash.
INSERT INTO nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data, dataemissao,
  tipoenvio, presencial, natureza, cliente, cpf_cliente, usuario, totalproduto, total,
  nfe_protocolo, nfe_codstatus, tentativas_envio)
VALUES (1, 1, 4, 'F', '1', '1', 'S', CONCAT(CURRENT_DATE, ' 08:30:00'), CURRENT_DATE, 1, '1',
  1, 0, '52998224725', 1, 17, 17, 'CONTINGENCIA', -1, 0);
INSERT INTO items_nota (codigo, cod_nota, item, produto, unidade, natureza, ncm, quantidade,
  valor, desconto, total, origem_mercadoria, situa_tribut, situa_tribut_pis,
  situa_tribut_cofins, data)
VALUES (1, 1, 1, 1, 1, 5102, '22021000', 2, 8.5, 0, 17, '0', '41', '07', '07',
  CONCAT(CURRENT_DATE, ' 08:30:00'));
INSERT INTO baixas_nota (nota, valor, troco, form_pagto, cartao, condicao)
VALUES (1, 20, 3, 1, 0, 0);
